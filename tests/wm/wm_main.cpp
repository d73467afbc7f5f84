// GoogleTest main of the window manager tests: each test process starts an X
// server of its own with openbox on it before the application connects, and ends
// both once the application is gone. Listing the tests (as the build does to
// register them) starts nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "wm/x_session.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::string_view(argv[i]).starts_with("--gtest_list_tests");
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  // Without the session every test fails, saying why; the application still
  // starts, headless, so that they can.
  const bool running = tavir::wm::StartSession().empty();
  setenv("QT_QPA_PLATFORM", running ? "xcb" : "offscreen", 1);
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  tavir::wm::StopSession();
  return result;
}
