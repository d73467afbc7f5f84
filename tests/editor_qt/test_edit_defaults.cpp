// What the editor shows is what it applies: the default element that new
// elements are made of, the support button once the default support changed by
// an opened project, and the caption of the progress box.
#include <QEvent>
#include <QToolButton>

#include "editor/qt/dlg_support.h"
#include "editor_qt/edit_fixture.h"

namespace tavir::test {
namespace {

class EditorDefaultsTest : public EditorFixture {
 protected:
  // A file command ("acFileSaveAs", "acFileOpen") with its file dialog answered;
  // a question whether to save the changed project first is answered No.
  void FileCommand(const char* action, const std::string& path) {
    DialogScript script;
    script.Answers.push_back(QMessageBox::No);
    script.Dialogs.push_back(FileAnswer(path));
    Run(action);
    ASSERT_LE(script.Boxes.size(), 1u) << action;
    if (!script.Boxes.empty()) {
      EXPECT_EQ(script.Boxes[0].Title, "Сохранение проекта") << action;
    }
  }
  QString RestButtonAction() {
    QAction* a = Main().RestButton()->defaultAction();
    return a != nullptr ? a->objectName() : QString();
  }
};

// Формат › Тип элемента with nothing selected used to edit a default that no
// input read: a mesh got 0.05-thick layers however the default was set.
TEST_F(EditorDefaultsTest, AMeshTakesTheDefaultElementThroughSaveAndReopen) {
  NewTask(8, 8);
  modelDialogs.ElementHandler = [](TMaterials& materials, ElementKind, const ElementDialogValues& start) {
    EXPECT_EQ(start.Layers.Count(), 0);
    ElementDialogValues v;
    v.Layers.AddLayerByName("Тело пластины", materials.Material(0))->SetThickness(0.01L);
    return std::optional<ElementDialogValues>(std::move(v));
  };
  {
    DialogScript script;
    script.Answers.push_back(QMessageBox::Ok);  // create the default element
    Run("acFormatElement");
    ASSERT_EQ(script.Boxes.size(), 1u);
  }
  ASSERT_EQ(Supervisor().DefLayers.Count(), 1);
  Run("acPlaneRectangle");
  Run("acModeFrame");
  modelDialogs.DivideAnswers.push_back(UnitMesh(8, 8));
  Drag(0, 0, 8, 8);
  ASSERT_EQ(Project().Elements().Count(), 64);

  const std::string file = (TempDir("default-element") / "plate.tps").string();
  FileCommand("acFileSaveAs", file);
  FileCommand("acFileOpen", file);
  ASSERT_EQ(Project().Elements().Count(), 64);
  for (std::int32_t i = 0; i < Project().Elements().Count(); ++i) {
    const TMLEditorElement* e = Project().Elements().At(i);
    ASSERT_EQ(e->Layers.Count(), 1) << i;
    EXPECT_EQ(e->Layers.Layer(0)->Thickness, 0.01L) << i;
    EXPECT_EQ(Project().Materials().MaterialName(e->Layers.LayerMaterial(0).get()), "Сталь С300") << i;
  }
  // The default itself still names the project's material.
  EXPECT_EQ(Project().Materials().MaterialName(Supervisor().DefLayers.LayerMaterial(0).get()), "Сталь С300");
}

// After Открыть the button read "Шарнирное опирание" while a click put the
// opened project's default support, a clamp, on the knot.
TEST_F(EditorDefaultsTest, TheSupportButtonShowsTheDefaultSupportOfAnOpenedProject) {
  struct Case {
    TFixation Default;
    const char* Shown;
  };
  const Case cases[] = {
      {TFixation{1, 1, 1, 1, 1, 1}, "AcRests_RestFixed"},
      {TFixation{1, 1, 1, 0, 0, 0}, "AcRests_RestXYZ"},
      {TFixation{0, 0, 0, 0, 0, 0}, "AcRests_NoRest"},
      {TFixation{1, 0, 1, 0, 0, 0}, "acRests_ChoiceRest"},
  };
  const std::filesystem::path dir = TempDir("support-button");
  NewTask(4, 4);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    std::string name = "p";
    name += std::to_string(n++);
    const std::string file = (dir / (name + ".tps")).string();
    Supervisor().SetDefFixation(c.Default);
    FileCommand("acFileSaveAs", file);
    Action("AcRests_RestZ")->trigger();
    ASSERT_EQ(RestButtonAction(), "AcRests_RestZ");
    FileCommand("acFileOpen", file);
    ASSERT_EQ(Supervisor().DefFixation, c.Default);
    EXPECT_EQ(RestButtonAction(), c.Shown);
    // The button applies what it shows; the dialog opens on the default.
    DialogScript script;
    script.Dialogs.push_back([&c](QDialog& d) {
      auto& f = static_cast<TSuppForm&>(d);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Boxes[i]->isChecked(), c.Default[static_cast<std::size_t>(i)] == 1) << i;
      f.Btn_OK->click();
      return f.result();
    });
    Main().RestButton()->click();
    EXPECT_EQ(Supervisor().DefFixation, c.Default);
    EXPECT_EQ(RestButtonAction(), c.Shown);
    EXPECT_EQ(script.Dialogs.empty(), std::string_view(c.Shown) == "acRests_ChoiceRest");
  }
}

// The box showed the program file's name, "TavirEdit".
TEST_F(EditorDefaultsTest, TheBandOptimisationsProgressBoxIsCaptionedInRussian) {
  MeshedPlate();
  class ShownTitles : public QObject {
   public:
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && o->objectName() == "InfoDlgForm")
        Titles.push_back(static_cast<QWidget*>(o)->windowTitle());
      return false;
    }
    std::vector<QString> Titles;
  } shown;
  qApp->installEventFilter(&shown);
  DialogScript script;
  script.Answers.push_back(QMessageBox::Ok);
  Run("acServiceOptimize");
  qApp->removeEventFilter(&shown);
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Title, "Оптимизация");
  ASSERT_FALSE(shown.Titles.empty());
  for (const QString& t : shown.Titles) EXPECT_EQ(t, "Оптимизация");
}

}  // namespace
}  // namespace tavir::test
