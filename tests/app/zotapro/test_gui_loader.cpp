// zotapro without RUN loads the graphical interface module from lib/zota/ beside its bin/
// folder: without a display, or when the module or a library it needs is missing, one line
// and status 2; otherwise the module's own status, with the module bound to the program's
// core.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/io_test_support.h"
#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

struct LoaderCase {
  const char* what;
  const char* module;  // the stand-in placed in the tree; null: none
  const char* display;  // the environment that names a display; null: none
  int status;
  const char* out;  // held by standard output
  const char* err;  // held by the one line on the error stream
};

TEST(GuiLoader, OneTableOfStarts) {
  const LoaderCase cases[] = {
      {"no display", "stand_in", nullptr, 2, "",
       "no display for the graphical interface (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM"},
      {"no module", nullptr, "QT_QPA_PLATFORM=offscreen", 2, "",
       "lib/zota/libzota_gui.so: cannot open shared object file"},
      {"a library of the module missing", "needs_dependency", "DISPLAY=:77", 2, "",
       "libzota_stand_in_dependency.so: cannot open shared object file"},
      {"the module runs", "stand_in", "WAYLAND_DISPLAY=wayland-77", 7,
       "argument 1: -x\nargument 2: two words\napplication: the program's\n", ""},
  };
  for (const LoaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder tree;
    fs::create_directories(tree.File("bin"));
    fs::create_directories(tree.File("lib/zota"));
    fs::copy_file(zota::TestBinaryDir() + "/bin/zotapro", tree.File("bin/zotapro"));
    if (c.module != nullptr) {
      fs::copy_file(std::string(zota::TestModulesDir() + "/") + c.module + "/libzota_gui.so",
                    tree.File("lib/zota/libzota_gui.so"));
    }
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(c.display != nullptr ? c.display : "") + " '" +
                                tree.File("bin/zotapro") + "' -x 'two words' > '" +
                                tree.File("out") + "' 2> '" + tree.File("err") + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    const std::string out = testing::ReadWholeFile(tree.File("out"));
    const std::string err = testing::ReadWholeFile(tree.File("err"));
    EXPECT_NE(out.find(c.out), std::string::npos) << out;
    if (c.err[0] == 0) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.err), std::string::npos) << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
      EXPECT_EQ(err.rfind("zotapro: ", 0), 0u) << err;
    }
  }
}

}  // namespace
}  // namespace zota
