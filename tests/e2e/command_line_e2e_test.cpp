// Runs the built program in private folders and compares what it prints, line by line.
#include "support/ico_writer.h"
#include "support/program_run.h"
#include "support/test_util.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// The first banner line, compared with out[0] in runs without "-q". The version modes print only
// its number, and the terminal title test holds the same text as a literal of its own, so a new
// version has to be changed in each of these places.
const char* const kBanner1 = "Pellucimorph Glintrove 2.6";

// exitCode starts at -1, which no ended process yields, so a Result that was never filled in
// cannot pass as a clean exit.
struct Result {
  int exitCode = -1;
  Lines out;
  Lines err;
};

// getline drops the newline and adds no entry for a final one: "a\nb\n" and "a\nb" both give two
// lines, and "\n" gives one empty line. Empty text gives no lines, which is what the out.empty()
// checks rely on. A '\r' would stay in its line and break an exact comparison.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each run gets its own HOME and lock folder, so runs in parallel never meet.
class ProgramTest : public ::testing::Test {
 protected:
  // The "run" folder is handed over as XDG_RUNTIME_DIR, which by convention only its owner may
  // enter, hence the explicit mode 0700 whatever the umask is. The config folder is only named in
  // the environment and not made here.
  void SetUp() override {
    fs::create_directories(home_.File("run"));
    fs::permissions(home_.File("run"), fs::perms::owner_all);
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env{"HOME=" + home_.path(), "XDG_RUNTIME_DIR=" + home_.File("run"),
                                 "XDG_CONFIG_HOME=" + home_.File("config"), "PATH=/usr/bin:/bin",
                                 "LANG=C.UTF-8"};
    env.insert(env.end(), extraEnv_.begin(), extraEnv_.end());
    return env;
  }

  // Relative paths in params resolve against the work folder, the same one that Path() and the
  // icon writers use.
  Result Run(const std::vector<std::string>& params) {
    const testutil::ProgramRun run =
        testutil::RunProgram(GLINTROVE_BINARY, params, Environment(), work_.path());
    Result result;
    result.out = SplitLines(run.out);
    result.err = SplitLines(run.err);
    // A death by signal is folded into the exit code the way shells do it: SIGSEGV, 11, becomes
    // 139. A crash therefore fails a plain check for exit code 0.
    result.exitCode = run.signal != 0 ? 128 + run.signal : run.exitCode;
    return result;
  }

  std::string Path(const std::string& relative) const { return work_.File(relative); }

  // Writes two frames, a 16x16 bitmap and a 32x32 PNG, so a conversion of all frames gives two
  // numbered pictures. ASSERT_TRUE in a helper leaves only the helper: the test goes on after a
  // failed write, though it is marked as failed.
  void WriteIcon(const std::string& relative, int variant = 0) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    ASSERT_TRUE(icotest::WriteIco(
        Path(relative), {icotest::BmpEntry(icotest::SampleArt(16, 16, variant), 32),
                         icotest::PngEntry(icotest::SampleArt(32, 32, variant))}));
  }
  // With only one frame the converted picture carries no number: one.ico becomes one.tga, not
  // one[1].tga.
  void WriteSingleFrameIcon(const std::string& relative) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    ASSERT_TRUE(
        icotest::WriteIco(Path(relative), {icotest::BmpEntry(icotest::SampleArt(16, 16), 32)}));
  }
  void MakeFolder(const std::string& relative) { fs::create_directories(Path(relative)); }

  testutil::TempDir home_;
  testutil::TempDir work_;
  std::vector<std::string> extraEnv_;
};

TEST_F(ProgramTest, ModesPrintExactly) {
  Result r = Run({"-v"});
  EXPECT_EQ(r.out, Lines{"2.6"});
  EXPECT_EQ(r.exitCode, 0);
  // Modes are matched without regard to case, as "-H", "-U" and "-T" below show too.
  EXPECT_EQ(Run({"--Version"}).out, Lines{"2.6"});
  // A mode counts only first; a later "-v" is an unrecognised option and the desktop would start.
  EXPECT_TRUE(Run({"picture.ico", "-v"}).out.empty());

  for (const char* help : {"-h", "-?", "--help", "-H"}) {
    r = Run({help});
    // ASSERT, because the lines below index up to out[29] and a shorter text would be read past
    // its end. A help line added or removed means changing the count and perhaps these indexes.
    ASSERT_EQ(r.out.size(), 38u) << help;
    EXPECT_EQ(r.out[1], "Usage: glintrove -i <filename> [options]");
    EXPECT_EQ(r.out[3], "  glintrove -i example.ico");
    EXPECT_EQ(r.out[8], "  glintrove -i /tmp/ -o /tmp/converted -c bmp --jpg-quality=95");
    EXPECT_EQ(r.out[29], "  --profile=FILE            Set configuration file with required settings");
    EXPECT_EQ(r.exitCode, 0);
  }

  // The desktop modes: one line on standard error until the desktop face is built.
  for (const char* mode : {"-u", "-U", "-t", "-T"}) {
    r = Run({mode});
    EXPECT_TRUE(r.out.empty()) << mode;
    EXPECT_EQ(r.err.size(), 1u) << mode;
    EXPECT_EQ(r.exitCode, 0) << mode;
  }
}

// A reader that quits early ("glintrove -h | head -1") must not turn the exit code into a signal.
TEST_F(ProgramTest, ClosedOutputStillEndsWithCodeZero) {
  int outPipe[2];
  ASSERT_EQ(pipe(outPipe), 0);
  // The read end has to be closed before the fork. Otherwise the child would inherit a copy of it,
  // the pipe would still have a reader, and the write would succeed instead of failing.
  close(outPipe[0]);  // no reader at all: the first write fails at once
  std::vector<std::string> args = {GLINTROVE_BINARY, "-h"};
  std::vector<std::string> env = Environment();
  // Forked by hand because Run collects the output and so always acts as a reader.
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    execve(args[0].c_str(), testutil::CStrings(args).data(), testutil::CStrings(env).data());
    // Reached only when execve fails. _exit leaves without running the test program's exit
    // handlers or flushing its copied buffers a second time, and 127 makes the check for code 0
    // fail.
    _exit(127);
  }
  close(outPipe[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Writing to a pipe without a reader raises SIGPIPE, whose default action kills the process. The
  // status would then say "signalled", not "exited", and the message would show signal 13.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Errors go to standard output and the exit code stays 0, so the text is the only sign of failure.
// Standard error is not compared.
TEST_F(ProgramTest, ErrorsEndTheRunWithOneLine) {
  // The folder and its icon are real, so the cases that use it get past the input check and fail
  // on the option under test.
  WriteIcon("icons/a.ico");
  testutil::WriteFileText(Path("empty.ico"), "");
  struct Case {
    std::vector<std::string> params;
    Lines out;
  };
  const std::string icons = Path("icons");
  // "-q" drops the banner but not the error. Wrong parameter counts and a bad profile are reported
  // without a banner even when "-q" is absent, while the last case fails later and has the banner
  // and "Preparing..." first. Long options take their value after "=", so "--input" followed by a
  // path counts as a missing value. A missing path ending in ".ico" is reported as a file, one
  // without an extension as a folder.
  const Case cases[] = {
      {{"-i"}, {"Error: Incorrect number of parameters"}},
      {{"-i", "-o", "/tmp"}, {"Error: Incorrect number of parameters"}},
      {{"--input="}, {"Error: Incorrect number of parameters"}},
      {{"--input", icons}, {"Error: Incorrect number of parameters"}},
      {{"--jpg-quality"}, {"Error: Incorrect number of parameters"}},
      {{"-q", "--jpg-quality", "-i", icons}, {"Error: Incorrect number of parameters"}},
      {{"--profile=" + Path("missing.ini")}, {"Error: Invalid profile file"}},
      {{"-q", "-i", Path("missing.ico")}, {"Error: Invalid input file"}},
      {{"-q", "-i", Path("empty.ico")}, {"Error: Invalid input file"}},
      {{"-q", "-i", "../icons"}, {"Error: Incorrect input folder"}},
      {{"-q", "-i", Path("nothing")}, {"Error: Invalid input folder"}},
      {{"-q", "-i", icons, "-o", Path("out")}, {"Error: Invalid output folder"}},
      {{"-q", "-i", icons, "-c", "JPG"}, {"Error: Invalid conversion type"}},
      {{"-q", "-i", icons, "-c", "png", "--png-bpp=2"}, {"Error: Invalid png-bpp value"}},
      {{"-q", "-i", icons, "-c", "jpg", "--jpg-quality=abc"}, {"Error: Invalid jpg-quality value"}},
      {{"-q", "-i", icons, "--width=0"}, {"Error: Invalid width value"}},
      {{"-q", "-i", icons, "--gamma=abc"}, {"Error: Invalid gamma value"}},
      {{"-q", "-i", icons, "--wm-image="+ Path("none.png")}, {"Error: Invalid watermark image"}},
      {{"-i", icons, "-c", "jpg", "--jpg-quality=0"},
       {kBanner1, "", "", " ", "Preparing...", "Error: Invalid jpg-quality value"}},
  };
  for (const Case& c : cases) {
    Result r = Run(c.params);
    Lines out = r.out;
    // The two product lines of the banner are free text; compare them for presence only.
    if (c.out.size() > 3 && c.out[1].empty() && out.size() > 3) {
      // Only the last case gets here. The two lines are checked for text and then cleared, so that
      // they equal the empty placeholders in the expected list and the whole output can be
      // compared at once.
      EXPECT_FALSE(out[1].empty());
      EXPECT_FALSE(out[2].empty());
      out[1].clear();
      out[2].clear();
    }
    EXPECT_EQ(out, c.out) << c.params.back();
    EXPECT_EQ(r.exitCode, 0);
    // Checked after each case, although only one of them names this folder.
    EXPECT_FALSE(fs::exists(Path("out"))) << "a missing folder is never created";
  }
}

TEST_F(ProgramTest, ConvertsAFolderTree) {
  WriteIcon("icons/a.ico", 0);
  WriteIcon("icons/sub/b.ico", 1);
  // This file must be passed over silently: the import count below stays at 2.
  testutil::WriteFileText(Path("icons/notes.txt"), "not an icon\n");
  // The output folder must exist before the run, since the program refuses a missing one.
  MakeFolder("out");
  Result r = Run({"-i", Path("icons"), "-o", Path("out"), "-c", "png", "--width=8",
                "--height=8"});
  // Guards r.out[3] and begin() + 4 below. The first four lines are the banner, and status starts
  // after it.
  ASSERT_GE(r.out.size(), 4u);
  EXPECT_EQ(r.out[0], kBanner1);
  EXPECT_EQ(r.out[3], " ");
  const Lines status(r.out.begin() + 4, r.out.end());
  // The counts are icons, not pictures: two icons with two frames each give "2 of 2" but four
  // files.
  EXPECT_EQ(status, (Lines{"Preparing...", "Importing...", "Import complete, new files added: 2",
                           "Converting...", "Conversion complete", "Files converted: 2 of 2"}));
  // Every frame of a two-frame icon, numbered, below the mirrored subfolder.
  for (const char* file : {"out/a[1].png", "out/a[2].png", "out/sub/b[1].png", "out/sub/b[2].png"}) {
    EXPECT_TRUE(fs::is_regular_file(Path(file))) << file;
  }
  EXPECT_EQ(r.exitCode, 0);

  MakeFolder("flat");
  // LAST picks one frame per icon, so the names lose their numbers, and "--no-subfolders" puts
  // b.bmp beside a.bmp. A successful run with "-q" prints nothing at all.
  r = Run({"-q", "-i", Path("icons/"), "-o", Path("flat/"), "-c", "bmp", "--no-subfolders",
           "--ico-frame-loading=LAST"});
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(fs::is_regular_file(Path("flat/a.bmp")));
  EXPECT_TRUE(fs::is_regular_file(Path("flat/b.bmp")));
  EXPECT_FALSE(fs::exists(Path("flat/sub")));
}

TEST_F(ProgramTest, SingleFilesListsAndRefusedInput) {
  WriteSingleFrameIcon("one.ico");
  WriteSingleFrameIcon("tree/two.ico");
  WriteSingleFrameIcon("tree/deeper/three.ico");
  // The list mixes what must be tolerated: a byte order mark, CRLF and LF line ends, an empty
  // line, spaces around a path, an upper-case extension and an entry that does not exist. One file
  // plus the two icons below "tree" make the three conversions expected later; gone.ico is not
  // counted.
  testutil::WriteFileText(Path("list.LST"), "\xEF\xBB\xBF" + Path("one.ico") + "\r\n\r\n  " +
                                                Path("tree") + "  \r\n" + Path("gone.ico") + "\n");
  // The file exists but is no icon. Unlike a missing input, which ends in an "Error:" line, it
  // lets the run go on to the import, which adds nothing and then stops.
  testutil::WriteFileText(Path("picture.png"), "\x89PNG not really");
  MakeFolder("out");

  // The output folder defaults to the input file's folder.
  Result r = Run({"-q", "-i", Path("one.ico"), "-c", "tga"});
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(fs::is_regular_file(Path("one.tga")));

  r = Run({"-i", Path("list.LST"), "-o", Path("out"), "-c", "jpg", "--jpg-quality=80"});
  ASSERT_GE(r.out.size(), 6u);
  EXPECT_EQ(Lines(r.out.end() - 3, r.out.end()),
            (Lines{"Converting...", "Conversion complete", "Files converted: 3 of 3"}));
  // A folder reached through a list is flattened: three.ico lies in tree/deeper, yet its picture
  // lands directly in "out".
  for (const char* file : {"out/one.jpg", "out/two.jpg", "out/three.jpg"}) {
    EXPECT_TRUE(fs::is_regular_file(Path(file))) << file;
  }

  r = Run({"-i", Path("picture.png"), "-o", Path("out")});
  ASSERT_GE(r.out.size(), 3u);
  EXPECT_EQ(Lines(r.out.end() - 3, r.out.end()),
            (Lines{"Import complete, new files added: 0", "Conversion stopped",
                   "No input file(s) found. Please, add valid file(s) and try again!"}));
  // "-q" drops the banner and the import lines, but the reason for stopping is still printed.
  r = Run({"-q", "-i", Path("picture.png"), "-o", Path("out")});
  EXPECT_EQ(r.out, (Lines{"Conversion stopped",
                          "No input file(s) found. Please, add valid file(s) and try again!"}));
}

TEST_F(ProgramTest, DebugListingOfTheDefaults) {
  MakeFolder("icons");
  // Input is listed as typed, while Output, which defaults to the input folder, is listed with a
  // slash added. Hence the two spellings of one folder.
  const std::string icons = Path("icons/");
  const std::string typed = Path("icons");
  const Result r = Run({"-d", "-q", "-i", typed});
  // "-d" prints its listing in spite of "-q". The folder is empty, so the two stop lines follow
  // directly. Only the options of the chosen type are listed: with bmp there is no "JPG Quality"
  // line, which the profile test gets by asking for jpg.
  const Lines expected = {
      "Input: " + typed, "Output: " + icons, "Conversion: bmp", "ICO Frame Loading: all",
      "BMP BPP: 0", "BMP Compression: none", "BMP Color Table: auto", "Flip Horizontal: 0",
      "Flip Vertical: 0", "Greyscale: 0", "Frame: none", "Watermark: none",
      "Filename Mask: %filename%.%ext%", "File Timestamp: current", "Keep Subfolders: 1",
      "Conversion stopped", "No input file(s) found. Please, add valid file(s) and try again!"};
  EXPECT_EQ(r.out, expected);
}

TEST_F(ProgramTest, ProfileAppliesAtItsPosition) {
  MakeFolder("icons");
  // Upper-case names, spaces around "=" and CRLF line ends must all be accepted in a profile.
  testutil::WriteFileText(Path("p.ini"), "[CLI]\r\n--JPG-QUALITY = 80\r\n--width = 12\r\n");
  auto listing = [&](std::vector<std::string> params) {
    // The fixed options go in front, so the order of the ones under test stays as the caller wrote
    // it. "-c jpg" is what makes the quality appear in the listing.
    params.insert(params.begin(), {"-d", "-q", "-c", "jpg", "-i", Path("icons")});
    return Run(params).out;
  };
  // Compares whole lines, so "JPG Quality: 8" would not match "JPG Quality: 80".
  auto has = [](const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Options apply from left to right and the later one wins: 70 followed by the profile's 80 gives
  // 80, and the reverse order below gives 70.
  Lines out = listing({"--jpg-quality=70", "--profile=" + Path("p.ini")});
  EXPECT_TRUE(has(out, "JPG Quality: 80"));
  EXPECT_TRUE(has(out, "Width: 12 pixels"));
  out = listing({"--profile=" + Path("p.ini"), "--jpg-quality=70"});
  EXPECT_TRUE(has(out, "JPG Quality: 70"));
  // A decimal comma ends the number: "1,5" reads 1.
  out = listing({"--gamma=1,5", "--jpg-quality=$5F"});
  EXPECT_TRUE(has(out, "Gamma: 1.00"));
  // A leading "$" marks a hexadecimal number: $5F is 5 * 16 + 15 = 95.
  EXPECT_TRUE(has(out, "JPG Quality: 95"));
}

// Relative paths of a command line are the user's, taken from where the program was started;
// nothing lands in the program's own folder.
TEST_F(ProgramTest, RelativePathsResolveAgainstTheWorkingFolder) {
  WriteIcon("icons/a.ico", 0);
  WriteIcon("icons/sub/b.ico", 1);
  WriteSingleFrameIcon("one.ico");
  MakeFolder("out");
  // Used to prove that a relative name was not resolved against the folder of the binary.
  const fs::path programFolder = fs::path(GLINTROVE_BINARY).parent_path();

  Result r = Run({"-i", "icons/", "-o", "out/", "-c", "png"});
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), "Files converted: 2 of 2");
  for (const char* file : {"out/a[1].png", "out/a[2].png", "out/sub/b[1].png", "out/sub/b[2].png"}) {
    EXPECT_TRUE(fs::is_regular_file(Path(file))) << file;
  }

  // A file named without a folder writes next to itself; "./" and no "-o" mean the same place.
  r = Run({"-q", "-i", "one.ico"});
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(fs::is_regular_file(Path("one.bmp")));
  EXPECT_FALSE(fs::exists(programFolder / "one.bmp"));
  r = Run({"-q", "-i", "./icons", "-c", "tga", "--ico-frame-loading=FIRST"});
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(fs::is_regular_file(Path("icons/a.tga")));
  EXPECT_TRUE(fs::is_regular_file(Path("icons/sub/b.tga")));

  // The folder rules stay: a leading ".." is refused, a missing folder is never made.
  EXPECT_EQ(Run({"-q", "-i", "../icons"}).out, Lines{"Error: Incorrect input folder"});
  EXPECT_EQ(Run({"-q", "-i", "icons", "-o", "../out"}).out, Lines{"Error: Incorrect output folder"});
  EXPECT_EQ(Run({"-q", "-i", "icons", "-o", "missing"}).out, Lines{"Error: Invalid output folder"});
  EXPECT_EQ(Run({"-q", "-i", "nothing"}).out, Lines{"Error: Invalid input folder"});
  EXPECT_FALSE(fs::exists(Path("missing")));

  // A list file and its relative lines, a profile and a watermark picture, all relative.
  MakeFolder("lists");
  MakeFolder("fromlist");
  // The lines resolve against the working folder, not the list's own: "one.ico" lies beside
  // "lists", not in it. Only icons/sub is named, so a.ico stays out and the two frames of b.ico
  // give b[1] and b[2]. The missing last entry causes no message under "-q".
  testutil::WriteFileText(Path("lists/files.txt"), "one.ico\r\n  icons/sub  \r\nlists/gone.ico\r\n");
  r = Run({"-q", "-i", "lists/files.txt", "-o", "fromlist", "-c", "tga"});
  EXPECT_TRUE(r.out.empty());
  for (const char* file : {"fromlist/one.tga", "fromlist/b[1].tga", "fromlist/b[2].tga"}) {
    EXPECT_TRUE(fs::is_regular_file(Path(file))) << file;
  }

  MakeFolder("settings");
  MakeFolder("small");
  // Width and height differ, so a mix-up of the two or a kept aspect ratio of the square icon
  // would show in the size check.
  testutil::WriteFileText(Path("settings/p.ini"), "[CLI]\r\n--width = 8\r\n--height = 4\r\n");
  r = Run({"-q", "-i", "one.ico", "-o", "small", "-c", "png", "--profile=settings/p.ini"});
  EXPECT_TRUE(r.out.empty());
  FIBITMAP* small = FreeImage_Load(FIF_PNG, Path("small/one.png").c_str());
  // FreeImage_Load returns null when the file is missing or unreadable, and the size calls below
  // need a bitmap.
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(small), 8u);
  EXPECT_EQ(FreeImage_GetHeight(small), 4u);
  FreeImage_Unload(small);
  EXPECT_EQ(Run({"-q", "-i", "one.ico", "--profile=settings/none.ini"}).out,
            Lines{"Error: Invalid profile file"});

  MakeFolder("marked");
  // A 4x4 opaque green square, to be found again by its colour in the converted picture.
  ASSERT_TRUE(testutil::WriteFileBytes(Path("logo.png"),
                                       icotest::EncodePng(icotest::SolidImage(4, 4, 0xFF00FF00))));
  r = Run({"-q", "-i", "one.ico", "-o", "marked", "-c", "png", "--wm-image=logo.png",
           "--wm-image-position=TOPLEFT"});
  EXPECT_TRUE(r.out.empty());
  FIBITMAP* marked = FreeImage_Load(FIF_PNG, Path("marked/one.png").c_str());
  ASSERT_NE(marked, nullptr);
  // FreeImage counts rows from the bottom, so row 10 from the top is height - 1 - 10, which is 5
  // for a page 16 pixels high. With offsets of 10 the logo covers columns and rows 10 to 13, so
  // the pixel read is its top left one.
  RGBQUAD c{};
  // The picture's default offsets are 10 pixels from the anchor's edges.
  FreeImage_GetPixelColor(marked, 10, FreeImage_GetHeight(marked) - 1 - 10, &c);
  EXPECT_EQ((int{c.rgbRed} << 16) | (int{c.rgbGreen} << 8) | c.rgbBlue, 0x00FF00);
  FreeImage_Unload(marked);
  EXPECT_EQ(Run({"-q", "-i", "one.ico", "--wm-image=gone.png"}).out,
            Lines{"Error: Invalid watermark image"});
}

// Icons keep some colour, usually black, under their fully transparent pixels. Under a frame or a
// watermark the page becomes 24-bit; its transparent corners must then be white, not that colour.
TEST_F(ProgramTest, TransparentCornersTurnWhiteUnderFrameAndWatermark) {
  ASSERT_TRUE(icotest::WriteIco(Path("round.ico"),
                                {icotest::BmpEntry(icotest::SampleArt(32, 32), 32)}));
  ASSERT_TRUE(icotest::WriteIco(Path("flat.ico"),
                                {icotest::BmpEntry(icotest::SampleArt(32, 32), 24, true)}));
  // The defaults match no real picture: if the file cannot be loaded, corner returns them
  // unchanged and the checks on depth and colour fail.
  struct Pixel {
    unsigned bpp = 0;
    int rgb = -1;
    int alpha = -1;
  };
  // Reads the top left pixel, which is the last row for FreeImage. FreeImage_GetPixelColor does
  // not serve palette images; c would then stay black and fail the check for white. The alpha is
  // meaningful only at 32 bits.
  auto corner = [&](const std::string& file) {
    Pixel p;
    FIBITMAP* dib = FreeImage_Load(FIF_PNG, Path(file).c_str());
    if (!dib) return p;
    RGBQUAD c{};
    FreeImage_GetPixelColor(dib, 0, FreeImage_GetHeight(dib) - 1, &c);
    p.bpp = FreeImage_GetBPP(dib);
    p.rgb = (int{c.rgbRed} << 16) | (int{c.rgbGreen} << 8) | c.rgbBlue;
    p.alpha = c.rgbReserved;
    FreeImage_Unload(dib);
    return p;
  };
  // A frame option with the value 0 still counts as a frame: the page is expected to become 24-bit
  // here as well.
  const std::vector<std::string> frame = {"--fr-solid-left=0"};
  const std::vector<std::string> watermark = {"--wm-text=x", "--wm-font-size=6"};
  const std::vector<std::string> both = {"--fr-solid-left=0", "--wm-text=x", "--wm-font-size=6"};
  for (const auto* options : {&frame, &watermark, &both}) {
    // Emptied for each round, or a picture left by the round before could hide a run that wrote
    // nothing.
    fs::remove_all(Path("out"));
    MakeFolder("out");
    std::vector<std::string> params = {"-q", "-i", "round.ico", "-o", "out", "-c", "png"};
    params.insert(params.end(), options->begin(), options->end());
    EXPECT_TRUE(Run(params).out.empty()) << options->back();
    const Pixel p = corner("out/round.png");
    EXPECT_EQ(p.bpp, 24u) << options->back();
    EXPECT_EQ(p.rgb, 0xFFFFFF) << options->back();
  }

  // Without frame or watermark the alpha stays.
  fs::remove_all(Path("out"));
  MakeFolder("out");
  Run({"-q", "-i", "round.ico", "-o", "out", "-c", "png"});
  const Pixel kept = corner("out/round.png");
  EXPECT_EQ(kept.bpp, 32u);
  // Only the alpha is compared, since the colour under a fully transparent pixel can be anything.
  EXPECT_EQ(kept.alpha, 0);

  // A page without transparency comes out the same, frame or not.
  MakeFolder("plain");
  MakeFolder("framed");
  Run({"-q", "-i", "flat.ico", "-o", "plain", "-c", "png"});
  Run({"-q", "-i", "flat.ico", "-o", "framed", "-c", "png", "--fr-solid-left=0"});
  const std::vector<uint8_t> plain = testutil::ReadFileBytes(Path("plain/flat.png"));
  // Without this check, two runs that both wrote nothing could compare as equal.
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(plain, testutil::ReadFileBytes(Path("framed/flat.png")));
}

// The default font list names fonts of another platform; each draws in fontconfig's match for
// it. Only a system where no face opens at all refuses the font.
TEST_F(ProgramTest, WatermarkFontsThatAreNotInstalledDrawInTheirClosestFace) {
  WriteIcon("icons/a.ico");
  for (const char* font : {"Arial", "Tahoma", "Verdana", "Glintrove Imaginary Sans"}) {
    SCOPED_TRACE(font);
    fs::remove_all(Path("out"));
    MakeFolder("out");
    const Result r = Run({"-q", "-i", "icons/", "-o", "out/", "-c", "png", "--wm-text=Hello",
                          std::string("--wm-font=") + font});
    EXPECT_EQ(r.out, Lines{});
    EXPECT_TRUE(fs::is_regular_file(Path("out/a[1].png")));
    EXPECT_TRUE(fs::is_regular_file(Path("out/a[2].png")));
  }

  // A font configuration that knows no fonts.
  testutil::WriteFileText(Path("fonts.conf"),
                          "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + Path("fontcache") +
                              "</cachedir></fontconfig>\n");
  extraEnv_ = {"FONTCONFIG_FILE=" + Path("fonts.conf")};
  fs::remove_all(Path("out"));
  MakeFolder("out");
  EXPECT_EQ(Run({"-q", "-i", "icons/", "-o", "out/", "-c", "png", "--wm-text=Hello",
                 "--wm-font=Arial"})
                .out,
            Lines{"Error: Invalid watermark font"});
  EXPECT_TRUE(fs::is_empty(Path("out")));
}

TEST_F(ProgramTest, PauseDoesNotWaitWithoutATerminal) {
  MakeFolder("icons");
  // The prompt is printed even with "-q" and without a terminal, but the run has to return by
  // itself. A parameter error, as in the second run, ends without the prompt.
  Result r = Run({"-q", "-p", "-i", Path("icons")});
  EXPECT_EQ(r.out.back(), "Press any key to exit.");
  r = Run({"-p", "--jpg-quality"});
  EXPECT_EQ(r.out, Lines{"Error: Incorrect number of parameters"});
  EXPECT_EQ(r.exitCode, 0);
}

// On a terminal, "-p" waits for a typed key, reads it without echo, and a close of the terminal
// during the wait still ends the program with exit code 0.
class TerminalTest : public ProgramTest {
 protected:
  // forkpty gives the child a new terminal as its controlling terminal and as standard input,
  // output and error, and the parent the other end in master. The caller closes master and reaps
  // the child through Ended. A pid of -1 means that no child was started.
  pid_t Start(const std::vector<std::string>& params, int* master) {
    std::vector<std::string> args = {GLINTROVE_BINARY};
    args.insert(args.end(), params.begin(), params.end());
    std::vector<std::string> env = Environment();
    const pid_t pid = forkpty(master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      execve(args[0].c_str(), testutil::CStrings(args).data(), testutil::CStrings(env).data());
      _exit(127);
    }
    return pid;
  }

  // Reads from the terminal until the text appears or the program ends.
  static std::string ReadUntil(int master, const std::string& text) {
    std::string seen;
    // Searches all that has arrived so far, because the text may be split over two reads.
    while (seen.find(text) == std::string::npos) {
      pollfd fd{master, POLLIN, 0};
      // The limit of 20 seconds applies to each wait, not to the whole call. On a timeout the
      // partial text is returned, so a caller that needs the text must check for it.
      if (poll(&fd, 1, 20000) <= 0) break;
      char buffer[512];
      const ssize_t n = read(master, buffer, sizeof buffer);
      // Once the program has ended and its side of the terminal is closed, Linux reports an error
      // here rather than an end of file; both end the loop.
      if (n <= 0) break;
      seen.append(buffer, static_cast<size_t>(n));
    }
    return seen;
  }

  // Asks 200 times at 10 ms, so false means "still running after about 2 seconds". True means the
  // child has been reaped: status is valid and the pid must not be waited for or signalled again.
  static bool Ended(pid_t pid, int* status) {
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid, status, WNOHANG) == pid) return true;
      usleep(10000);
    }
    return false;
  }
};

TEST_F(TerminalTest, KeyEndsTheWaitWithoutEcho) {
  int master = -1;
  // A parameter error is the shortest way to the wait, as it needs no input files.
  const pid_t pid = Start({"-p", "--jpg-quality"}, &master);
  ASSERT_GT(pid, 0);
  const std::string before = ReadUntil(master, "Error: Incorrect number of parameters");
  // The title escape goes to a terminal.
  EXPECT_NE(before.find("\033]0;Pellucimorph Glintrove 2.6\007"), std::string::npos);
  int status = 0;
  // Here false is the good outcome, so a passing test spends the full 2 seconds on this line.
  EXPECT_FALSE(Ended(pid, &status)) << "the program must wait for a key";
  // Bytes written to the master arrive as typed keys. No newline follows, so the program must read
  // single keys and not whole lines.
  ASSERT_EQ(write(master, "x", 1), 1);
  ASSERT_TRUE(Ended(pid, &status));
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // An echo would be waiting here as an "x". This works because the parameter error prints no
  // "Press any key to exit.", which has an "x" of its own.
  const std::string after = ReadUntil(master, "x");
  EXPECT_EQ(after.find('x'), std::string::npos) << "the key must not be echoed";
  close(master);
}

TEST_F(TerminalTest, CloseDuringTheWaitEndsWithCodeZero) {
  // SIGHUP is what a closing terminal sends, SIGTERM an ordinary request to end.
  for (int signal : {SIGTERM, SIGHUP}) {
    int master = -1;
    const pid_t pid = Start({"-p", "--jpg-quality"}, &master);
    ASSERT_GT(pid, 0);
    // The signal is held back until the error line is seen, so it does not hit a program that is
    // still starting.
    ReadUntil(master, "Error: Incorrect number of parameters");
    kill(pid, signal);
    int status = 0;
    ASSERT_TRUE(Ended(pid, &status));
    // A process killed by the signal's default action would not count as exited, so this shows
    // that the program ended itself.
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
    close(master);
  }
}

}  // namespace
