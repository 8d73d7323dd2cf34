// The real program with its desktop module: a setting changed in the Preferences window and
// confirmed with OK is in config.ini after the program has ended, so the module and the
// executable share one settings record.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The user stand-in, preloaded. A sanitizer build's runtime has to be the first library of the
// process, so it goes before the stand-in.
std::string Preloads() {
  std::string preloads = GLINTROVE_PREFERENCES_DRIVER;
#if defined(__SANITIZE_ADDRESS__)
  Dl_info runtime{};
  if (dladdr(dlsym(RTLD_DEFAULT, "__asan_init"), &runtime) != 0 && runtime.dli_fname != nullptr) {
    preloads = std::string(runtime.dli_fname) + ":" + preloads;
  }
#endif
  return preloads;
}

TEST(PreferencesEndToEnd, OkInTheRealModuleReachesConfigIni) {
  const fs::path root = fs::temp_directory_path() / ("gl_prefs_e2e_" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path config = root / "xdg" / "Pellucimorph" / "glintrove" / "config.ini";
  fs::create_directories(config.parent_path());
  fs::create_directories(root / "run");
  // No update check at start: it would reach for the network.
  std::ofstream(config, std::ios::binary) << "\xEF\xBB\xBF\r\n[General]\r\nCFG = 19\r\nUpdate Range = 5\r\n";

  const std::vector<std::string> env = {
      "HOME=" + (root / "home").string(),
      "XDG_CONFIG_HOME=" + (root / "xdg").string(),
      "XDG_RUNTIME_DIR=" + (root / "run").string(),
      "QT_QPA_PLATFORM=offscreen",
      "LD_PRELOAD=" + Preloads(),
      "PATH=/usr/bin:/bin",
  };
  const std::string errPath = (root / "err.txt").string();
  std::vector<char*> envp;
  for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(GLINTROVE_BINARY), nullptr};
  pid_t pid = fork();
  if (pid == 0) {
    int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int n = open("/dev/null", O_RDWR);
    dup2(n, 0), dup2(n, 1), dup2(e, 2);
    execve(GLINTROVE_BINARY, argv, envp.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << ReadText(errPath);
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(errPath);

  const std::string text = ReadText(config);
  EXPECT_NE(text.find("Keep Subfolders = 0\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Update Range = 5\r\n"), std::string::npos) << text;
  fs::remove_all(root);
}

}  // namespace
