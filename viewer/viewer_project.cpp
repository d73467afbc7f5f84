#include "viewer/viewer_project.h"
#include "platform/shown_file_name.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace tavir {

std::unique_ptr<TEditorKnot> ResultModelFactory::MakeKnot() const { return std::make_unique<TResultKnot>(); }

std::unique_ptr<TMLEditorElement> ResultModelFactory::MakePlate(ElementType elementType,
                                                                const std::shared_ptr<TPhisPropRodNL>& material) const {
  return std::make_unique<TMLResultPlate>(elementType, material);
}

std::unique_ptr<TMLEditorShell> ResultModelFactory::MakeShell(ElementType elementType,
                                                              const std::shared_ptr<TPhisPropRodNL>& material) const {
  return std::make_unique<TMLResultShell>(elementType, material);
}

std::shared_ptr<const ModelFactory> MakeResultModelFactory() {
  static const std::shared_ptr<const ModelFactory> factory = std::make_shared<ResultModelFactory>();
  return factory;
}

class TViewerProject::BusyGuard {
 public:
  explicit BusyGuard(TViewerProject& p) : p_(p) { p_.busy_ = true; }
  ~BusyGuard() { p_.busy_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  TViewerProject& p_;
};

namespace {

// A project without any item: the analysis program keeps no default material.
std::unique_ptr<TVelEditorProject> EmptyModel(const std::shared_ptr<const ModelFactory>& factory, ModelUi* ui) {
  auto p = std::make_unique<TVelEditorProject>(factory, ui);
  p->Materials().FreeAll();
  p->SetFileName("");
  return p;
}

void Renumber(TFinKnots& knots) {
  for (std::int32_t i = 0; i < knots.Count(); ++i)
    if (TResultKnot* k = AsResultKnot(knots.At(i))) k->SetNumber(i);
}

}  // namespace

TViewerProject::TViewerProject(MessageService& messages, ViewerHooks* hooks, ModelUi* ui)
    : messages_(messages), hooks_(hooks), ui_(ui), factory_(MakeResultModelFactory()),
      model_(EmptyModel(factory_, ui)), run_(*model_, messages), values_(*model_, run_, display_),
      adaptation_(*model_, run_, AdaptParams, messages, breakFlag_,
                  {[this] { values_.ThicknessesChanged(); },
                   [this] {
                     if (hooks_) hooks_->RepaintCurrentView();
                   }}) {}

TViewerProject::~TViewerProject() = default;

TResultKnot* TViewerProject::KnotAt(std::int32_t i) const { return AsResultKnot(model_->Knots().At(i)); }

std::optional<Extended> TViewerProject::UniformIsoValue() const {
  const std::optional<KnotValuesKey>& prepared = values_.PreparedKey();
  if (!prepared || *prepared != MakeKnotValuesKey(display_.IsoKind, display_.Layer, display_.StressPos))
    return std::nullopt;
  return values_.UniformValue();
}

// ---- loading ----

namespace {

[[noreturn]] void ThrowOutOfMemory(const std::string& fileName) {
  throw std::runtime_error(std::string(kOutOfMemoryText) + " для чтения файла " + ShownFileName(fileName) +
                           ". Открытый проект не изменен.");
}

}  // namespace

bool TViewerProject::LoadProjectFile(const std::string& fileName) {
  if (busy_) return false;
  BusyGuard busy(*this);  // the material chooser may run events while the file is read
  try {
    const OpenedFrom from = OpenProjectFile(
        fileName, messages_,
        [this](const std::vector<std::uint8_t>& bytes, const std::string& name) { ReadAndAdopt(bytes, name); });
    // The copy an interrupted save left is not what the project's own file holds.
    if (from == OpenedFrom::Copy) savedLists_.reset();
    return from != OpenedFrom::Nothing;
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(fileName);
  }
}

bool TViewerProject::LoadProjectBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  if (busy_) return false;
  BusyGuard busy(*this);
  try {
    return ReadAndAdopt(bytes, fileName);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory(fileName);
  }
}

bool TViewerProject::ReadAndAdopt(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  // Everything is read into a fresh model first; any fault leaves this one untouched.
  auto candidate = EmptyModel(factory_, ui_);
  AnalysisWindowData window;
  ReadAnalysisProjectBytes(bytes, *candidate, window);
  std::vector<std::uint8_t> kept = bytes;
  return AdoptModel(candidate, window, fileName, kept);
}

namespace {

// The model lists as a file holds them; none for lists no file could hold.
std::optional<std::vector<std::uint8_t>> ListBytesOf(const TVelEditorProject& model) {
  try {
    BinaryWriter w;
    model.SaveListsToStream(w);
    return w.Take();
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace

bool TViewerProject::AdoptModel(std::unique_ptr<TVelEditorProject>& candidate, const AnalysisWindowData& window,
                                const std::string& fileName, std::vector<std::uint8_t>& fileBytes) {
  // What may still allocate comes before the first change of this project.
  std::string name = fileName;
  std::optional<AnalysisWindowData> first = window;
  candidate->SetFileName(fileName);
  Renumber(candidate->Knots());
  std::optional<std::vector<std::uint8_t>> lists = ListBytesOf(*candidate);

  DropResults();
  display_.IsoVisible = false;
  model_->Swap(*candidate);
  fileName_.swap(name);
  fileBytes_.swap(fileBytes);
  savedLists_.swap(lists);
  // A project starts with the default adaptation settings: the switches a converged
  // run of the last project turned off are that project's.
  AdaptParams = TAdaptParams{};
  display_.Layer = -1;
  firstWindow_.swap(first);
  candidate.reset();  // the previous model's items go now
  if (hooks_) {
    hooks_->ProjectCleared();
    hooks_->RunAction(kViewerModeAction);
    hooks_->WindowLoaded(window);
  }
  return true;
}

bool TViewerProject::LoadResultsFile(const std::string& fileName) {
  (void)fileName;
  return false;
}

// ---- saving ----

namespace {

// The file opened last read the editor's way: what this program does not keep of
// it (the settings block, every editing window) comes from there.
ProjectContents EditorPartOf(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
  const TEditSupervisor settings;
  const TVelEditorProject like;  // no chooser: the lists read here are replaced
  try {
    return ReadProjectBytes(bytes, fileName, settings, like);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("Проект не сохранен: из файла " + ShownFileName(fileName) +
                             " не удалось взять настройки и окна редактора. " + e.what());
  }
}

}  // namespace

bool TViewerProject::SaveProjectFile(const std::string& fileName) {
  if (busy_ || fileBytes_.empty()) return false;
  ProjectContents file = EditorPartOf(fileBytes_, fileName_);
  // The lists go through a copy: the save takes the knot heights and curvatures
  // from the surfaces first, and the model shown keeps what it was analysed with.
  BinaryWriter w;
  model_->SaveListsToStream(w);
  std::vector<std::uint8_t> lists = w.Take();
  BinaryReader r(lists);
  file.Project->LoadFromStream(r);
  SaveProject(fileName, *file.Settings, *file.Project, file.Windows.Records());
  savedLists_ = std::move(lists);
  return true;
}

void TViewerProject::SetFileName(const std::string& fileName) {
  std::string name = fileName;
  model_->SetFileName(fileName);
  fileName_.swap(name);
}

bool TViewerProject::ProjectChanged() const {
  if (fileBytes_.empty()) return false;
  if (!savedLists_) return true;
  const std::optional<std::vector<std::uint8_t>> lists = ListBytesOf(*model_);
  return !lists || *lists != *savedLists_;
}

void TViewerProject::DropResults() {
  // The buffers stay allocated for the next analysis; only the contents go.
  // Whether isolines are shown is the user's choice and outlives a new solve: the
  // dropped knot values are prepared again by the next repaint.
  run_.Drop();
  values_.Drop();
}

bool TViewerProject::Clear() {
  if (busy_) return false;
  DropResults();
  display_.IsoVisible = false;
  run_.Free();
  auto empty = EmptyModel(factory_, ui_);
  model_->Swap(*empty);
  empty.reset();
  fileBytes_.clear();
  savedLists_.reset();
  AdaptParams = TAdaptParams{};
  display_.Layer = -1;
  if (hooks_) {
    hooks_->ProjectCleared();
    hooks_->RunAction(kViewerModeAction);
  }
  return true;
}

// ---- the computations ----

bool TViewerProject::PrepareSystem() {
  // A refused model keeps the results it had; from here on they are gone.
  if (!run_.Check()) return false;
  DropResults();
  return run_.Allocate();
}

void TViewerProject::Fail(CalcStatus& status, const std::string& message) {
  // Partial results are never shown: the displacements of a failed run are dropped.
  DropResults();
  display_.IsoVisible = false;
  status.HideStatus();
  messages_.Error(message);
  if (hooks_) hooks_->RepaintAllViews();
}

void TViewerProject::Finish(CalcStatus& status) {
  status.HideStatus();
  values_.Drop();
  run_.MarkSolved();
  if (hooks_) hooks_->RepaintAllViews();
}

// Both computations run in this frame: the system allocated, the status window
// shown, their own stages, then the stresses of their last solve; a stage that
// fails ends it with its message and no results.
template <class Stages>
bool TViewerProject::Compute(CalcStatus& status, Stages&& stages) {
  if (!PrepareSystem()) return false;
  status.ShowStatus();
  try {
    stages();
    run_.CalcStresses();
  } catch (const std::bad_alloc&) {
    Fail(status, OutOfMemoryAnalysisText());
    return false;
  } catch (const std::exception& e) {
    Fail(status, e.what());
    return false;
  }
  Finish(status);
  return true;
}

bool TViewerProject::StaticCalculate(CalcStatus& status) {
  if (busy_) return false;
  BusyGuard busy(*this);
  return Compute(status, [&] { run_.StaticStages(status); });
}

bool TViewerProject::Adaptation(AdaptParamsDialog& dialog, CalcStatus& status) {
  if (busy_) return false;
  BusyGuard busy(*this);  // the dialog runs events too
  if (!adaptation_.AskParams(dialog)) return false;
  return Compute(status, [&] { adaptation_.Run(status); });
}

}  // namespace tavir
