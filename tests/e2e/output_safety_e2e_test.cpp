// Runs the built program where its outputs cannot be written as asked: writes that fail part way
// (a file size limit, a full disk), earlier outputs the user may not replace, and masks whose
// names climb out of the output folder. Nothing cut short may be left or counted, and nothing
// written earlier may be lost.
#include "support/ico_writer.h"
#include "support/image_tools.h"
#include "support/program_run.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Every file below folder, by path relative to it, with its bytes.
std::map<std::string, Bytes> Snapshot(const std::string& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), folder).string()] =
          testutil::ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

// The widths another program's decoder reads from the whole files, in their order; 0 for a file
// it cannot decode. ImageMagick, with warnings taken as errors so a file cut short fails, reads
// them all in one run; jxr goes through jxrlib's own decoder first (into scratch, a folder with
// room), exr through the OpenEXR tools.
std::vector<unsigned> DecodedWidths(const std::string& ext, const std::vector<std::string>& files,
                                    const std::string& scratch) {
  using imagetools::Quote;
  using imagetools::RunCommand;
  std::vector<unsigned> widths;
  if (ext == "exr") {
    for (const std::string& file : files) {
      unsigned x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      const std::string header = RunCommand("exrheader " + Quote(file));
      const size_t at = header.find("dataWindow");
      const bool read = at != std::string::npos &&
                        std::sscanf(header.c_str() + at, "dataWindow (type box2i): (%u %u) - (%u %u)",
                                    &x0, &y0, &x1, &y1) == 4;
      widths.push_back(read ? x1 - x0 + 1 : 0);
    }
    return widths;
  }
  std::string command = "identify -regard-warnings -format '%w\\n'";
  for (size_t i = 0; i < files.size(); ++i) {
    std::string source = (ext == "tiff" ? "tif" : ext) + ":" + files[i];
    if (ext == "jxr") {
      source = scratch + "decoded" + std::to_string(i) + ".tif";
      RunCommand("JxrDecApp -i " + Quote(files[i]) + " -o " + Quote(source));
    }
    command += " " + Quote(source);
  }
  std::istringstream out(RunCommand(command));
  for (std::string line; widths.size() < files.size() && std::getline(out, line);) {
    widths.push_back(static_cast<unsigned>(std::strtoul(line.c_str(), nullptr, 10)));
  }
  widths.resize(files.size(), 0);
  return widths;
}

icotest::Image NoiseImage(int side, unsigned seed) {
  std::mt19937 random(seed);
  icotest::Image image = icotest::SolidImage(side, side, 0);
  for (uint32_t& pixel : image.pixels) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  return image;
}

// The program in private folders, started directly or through the launcher that limits file
// sizes or takes an ordinary user's ids.
class OutputSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeHome(home_.path()); }

  static void MakeHome(const std::string& home) {
    fs::create_directories(home + "run");
    fs::permissions(home + "run", fs::perms::owner_all);
  }

  static std::vector<std::string> Environment(const std::string& home) {
    return {"HOME=" + home, "XDG_RUNTIME_DIR=" + home + "run", "XDG_CONFIG_HOME=" + home + "config",
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
  }

  struct Result {
    int exitCode = -1;
    Lines out;
  };

  Result Run(const std::vector<std::string>& params, const std::vector<std::string>& launch = {},
             const std::string& home = {}) {
    std::string binary = GLINTROVE_BINARY;
    std::vector<std::string> args = params;
    if (!launch.empty()) {
      args = launch;
      args.push_back("--");
      args.push_back(binary);
      args.insert(args.end(), params.begin(), params.end());
      binary = LIMITED_RUN_BINARY;
    }
    const testutil::ProgramRun run = testutil::RunProgram(
        binary, args, Environment(home.empty() ? home_.path() : home), work_.path());
    return {run.signal != 0 ? 128 + run.signal : run.exitCode, SplitLines(run.out + run.err)};
  }

  std::string Path(const std::string& relative) const { return work_.File(relative); }

  void WriteArtIcon(const std::string& relative, const std::vector<int>& sides) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::vector<icotest::Entry> entries;
    for (int side : sides) entries.push_back(icotest::BmpEntry(icotest::SampleArt(side, side), 32));
    ASSERT_TRUE(icotest::WriteIco(Path(relative), entries));
  }

  testutil::TempDir home_;
  testutil::TempDir work_;
};

struct WriterCase {
  const char* name;
  const char* extension;
  std::vector<std::string> options;
  int smallSide;  // the page that fits under the limit
  int bigSide;    // the page the limit cuts one byte short
};

// Every format, and each of the writers a format hands some pages to.
const std::vector<WriterCase>& WriterCases() {
  static const std::vector<WriterCase> cases = [] {
    std::vector<WriterCase> rows;
    for (const char* ext : {"bmp", "dds", "exr", "gif", "hdr", "ico", "j2k", "jng", "jp2", "jpg",
                            "jxr", "pbm", "pcx", "pfm", "pgm", "png", "ppm", "psd", "tga", "tiff",
                            "wbmp", "webp", "xpm"}) {
      rows.push_back({ext, ext, {}, 16, 128});
    }
    rows.push_back({"bmp exact colour table", "bmp", {"--BMP-BPP=8", "--BMP-COLOR-TABLE=EXACT"}, 16, 128});
    rows.push_back({"bmp own RLE8", "bmp", {"--BMP-BPP=8", "--BMP-COMPRESSION=RLE"}, 16, 128});
    rows.push_back({"ico own writer", "ico", {"--ICO-BPP=16"}, 16, 128});
    rows.push_back({"j2k small pages", "j2k", {}, 8, 24});
    rows.push_back({"jp2 small pages", "jp2", {}, 16, 31});
    rows.push_back({"j2k large pages", "j2k", {}, 64, 128});
    rows.push_back({"jxr 8 bits", "jxr", {"--JXR-BPP=8"}, 16, 128});
    return rows;
  }();
  return cases;
}

TEST_F(OutputSafetyTest, AWriteCutShortIsNeitherKeptNorCountedAndReplacesNothing) {
  for (const WriterCase& c : WriterCases()) {
    SCOPED_TRACE(c.name);
    const std::string row = std::string(c.name) + "/";
    WriteArtIcon(row + "in/a.ico", {c.smallSide});
    WriteArtIcon(row + "in/b.ico", {c.bigSide});
    const std::string a = std::string("a.") + c.extension;
    const std::string b = std::string("b.") + c.extension;
    auto params = [&](const std::string& out) {
      std::vector<std::string> p = {"-i", Path(row + "in/"), "-o", Path(row + out), "-c",
                                    c.extension};
      p.insert(p.end(), c.options.begin(), c.options.end());
      return p;
    };

    fs::create_directories(Path(row + "whole"));
    Result r = Run(params("whole/"));
    ASSERT_TRUE(Has(r.out, "Files converted: 2 of 2")) << Joined(r.out);
    const std::map<std::string, Bytes> whole = Snapshot(Path(row + "whole"));
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_LT(whole.at(a).size(), whole.at(b).size());
    const std::vector<std::string> limit = {
        "--file-size=" + std::to_string(whole.at(b).size() - 1)};

    // Into an empty folder: the small file is written whole, the big one leaves nothing.
    fs::create_directories(Path(row + "cut"));
    r = Run(params("cut/"), limit);
    EXPECT_TRUE(Has(r.out, "Files converted: 1 of 2")) << Joined(r.out);
    const std::map<std::string, Bytes> cut = Snapshot(Path(row + "cut"));
    EXPECT_EQ(testutil::EntryNames(Path(row + "cut")), std::vector<std::string>{a});
    if (cut.count(a)) {
      EXPECT_TRUE(cut.at(a) == whole.at(a));
    }

    // Over the earlier whole outputs: both stay as they were.
    r = Run(params("whole/"), limit);
    EXPECT_TRUE(Has(r.out, "Files converted: 1 of 2")) << Joined(r.out);
    EXPECT_TRUE(Snapshot(Path(row + "whole")) == whole);
    EXPECT_EQ(testutil::EntryNames(Path(row + "whole")), (std::vector<std::string>{a, b}));
  }
}

TEST_F(OutputSafetyTest, PagesWrittenWholeBeforeAFailedPageStay) {
  WriteArtIcon("in/a.ico", {16, 128});
  fs::create_directories(Path("whole"));
  ASSERT_TRUE(Has(Run({"-i", Path("in/a.ico"), "-o", Path("whole/"), "-c", "png"}).out,
                  "Files converted: 1 of 1"));
  const std::map<std::string, Bytes> whole = Snapshot(Path("whole"));
  ASSERT_EQ(whole.size(), 2u);

  fs::create_directories(Path("cut"));
  const Result r = Run({"-d", "-i", Path("in/a.ico"), "-o", Path("cut/"), "-c", "png"},
                       {"--file-size=" + std::to_string(whole.at("a[2].png").size() - 1)});
  EXPECT_TRUE(Has(r.out, "[ERROR] Unable to convert the file!")) << Joined(r.out);
  EXPECT_FALSE(Has(r.out, "[OK] Saving As: " + Path("cut/a[2].png")));
  EXPECT_TRUE(Has(r.out, "Conversion stopped"));
  EXPECT_EQ(testutil::EntryNames(Path("cut")), std::vector<std::string>{"a[1].png"});
  EXPECT_TRUE(testutil::ReadFileBytes(Path("cut/a[1].png")) == whole.at("a[1].png"));
}

// The limit above stands in for a full disk; this is the disk itself, where the kernel allows a
// mount (root, as on CI).
TEST_F(OutputSafetyTest, OnAFullDiskEveryFileLeftIsWholeAndCounted) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  for (const char* tool : {"identify", "JxrDecApp", "exrheader"}) {
    if (!imagetools::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  constexpr int kIcons = 24;
  for (int i = 0; i < kIcons; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "in/i%02d.ico", i);
    fs::create_directories(Path("in"));
    ASSERT_TRUE(icotest::WriteIco(Path(name), {icotest::BmpEntry(NoiseImage(256, i), 32)}));
  }
  const std::string disk = Path("disk");
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};

  struct DiskCase {
    const char* extension;
    int side;  // of the output pages: each is a sizeable part of the disk
  };
  const DiskCase cases[] = {
      {"bmp", 256}, {"dds", 256}, {"exr", 256}, {"gif", 256},  {"hdr", 256},  {"ico", 128},
      {"j2k", 512}, {"jng", 512}, {"jp2", 512}, {"jpg", 256},  {"jxr", 256},  {"pbm", 1024},
      {"pcx", 256}, {"pfm", 256}, {"pgm", 512}, {"png", 256},  {"ppm", 256},  {"psd", 256},
      {"tga", 256}, {"tiff", 256}, {"wbmp", 1024}, {"webp", 256}, {"xpm", 128}};
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.extension);
    for (const auto& entry : fs::directory_iterator(disk)) fs::remove_all(entry.path());
    const std::vector<std::string> params = {
        "-i", Path("in/"), "-o", disk + "/", "-c", c.extension,
        "--width=" + std::to_string(c.side), "--height=" + std::to_string(c.side)};
    Result r = Run(params);
    const std::vector<std::string> left = testutil::EntryNames(disk);
    const int written = static_cast<int>(left.size());
    EXPECT_GT(written, 0);
    EXPECT_LT(written, kIcons) << "the disk never filled";
    const std::string counted = "Files converted: " + std::to_string(written) + " of 24";
    EXPECT_TRUE(Has(r.out, counted)) << Joined(r.out);
    std::vector<std::string> files;
    for (const std::string& name : left) {
      EXPECT_EQ(name.rfind("glintrove", 0), std::string::npos) << "temporary file left: " << name;
      files.push_back(disk + "/" + name);
    }
    const unsigned side = static_cast<unsigned>(c.extension == std::string("ico") ? 128 : c.side);
    EXPECT_EQ(DecodedWidths(c.extension, files, work_.path()),
              std::vector<unsigned>(files.size(), side));

    // A second run on the full disk over those outputs leaves them as they are.
    const std::map<std::string, Bytes> before = Snapshot(disk);
    r = Run(params);
    EXPECT_TRUE(Snapshot(disk) == before);
    EXPECT_EQ(testutil::EntryNames(disk), left);
  }
}

// Ids of an ordinary user for the launcher when the tests run as root, whom no access check
// refuses; none needed otherwise.
std::vector<std::string> OrdinaryUser() {
  if (geteuid() != 0) return {};
  return {"--user=65534"};
}

TEST_F(OutputSafetyTest, AnEarlierOutputTheUserMayNotWriteIsLeftAlone) {
  WriteArtIcon("in/a.ico", {16});
  WriteArtIcon("in/b.ico", {16});
  fs::create_directories(Path("out"));
  ASSERT_TRUE(testutil::WriteFileText(Path("out/a.png"), "earlier output"));
  fs::permissions(Path("out/a.png"), fs::perms::owner_read | fs::perms::group_read |
                                         fs::perms::others_read);
  std::string home;  // the test's own home, unless the run takes another user's ids
  const std::vector<std::string> user = OrdinaryUser();
  if (!user.empty()) {
    home = Path("home/");
    MakeHome(home);
    for (const std::string& owned : {Path("out"), Path("out/a.png"), home, home + "run"}) {
      ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0) << owned;
    }
  }
  const Result r = Run({"-i", Path("in/"), "-o", Path("out/"), "-c", "png"}, user, home);
  // 125: the ids could not be taken; 126: the built program lies beyond that user's reach (a
  // build below a private home).
  if (!user.empty() && (r.exitCode == 125 || r.exitCode == 126)) {
    GTEST_SKIP() << "cannot run the program as an ordinary user: " << Joined(r.out);
  }
  EXPECT_TRUE(Has(r.out, "Files converted: 1 of 2")) << Joined(r.out);
  EXPECT_EQ(testutil::ReadFileText(Path("out/a.png")), "earlier output");
  EXPECT_EQ(fs::status(Path("out/a.png")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(testutil::EntryNames(Path("out")), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(OutputSafetyTest, AnOutputPathThatIsNoRegularFileFailsItsPage) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
      {"folder", [](const std::string& p) { fs::create_directories(p + "/inner"); }},
  };
  WriteArtIcon("in/a.ico", {16});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Path(std::string(c.name) + "/");
    fs::create_directories(out);
    c.make(out + "a.png");
    const Result r = Run({"-i", Path("in/a.ico"), "-o", out, "-c", "png"});
    EXPECT_TRUE(Has(r.out, "Conversion stopped")) << Joined(r.out);
    EXPECT_FALSE(fs::is_regular_file(out + "a.png"));
    EXPECT_EQ(testutil::EntryNames(out), std::vector<std::string>{"a.png"});
  }
}

TEST_F(OutputSafetyTest, MasksThatLeaveTheOutputFolderWriteNothing) {
  WriteArtIcon("in/a.ico", {16});
  // A token's value can climb too: this icon's name without its extension is "..".
  WriteArtIcon("dots/...ico", {16});
  fs::create_directories(Path("box/out"));
  ASSERT_TRUE(testutil::WriteFileText(Path("box/x.png"), "not yours"));
  ASSERT_TRUE(testutil::WriteFileText(Path("shared.ini"),
                                      "[CLI]\r\n--filename-mask = ../x.%ext%\r\n"));
  struct Case {
    const char* name;
    std::string input;
    std::string option;
  };
  const Case cases[] = {
      {"parent", Path("in/a.ico"), "--filename-mask=../x.%ext%"},
      {"parent past a subfolder", Path("in/a.ico"), "--filename-mask=sub/../../x.%ext%"},
      {"parent at the end", Path("in/a.ico"), "--filename-mask=.."},
      {"absolute", Path("in/a.ico"), "--filename-mask=/" + Path("box/x.%ext%")},
      {"profile file", Path("in/a.ico"), "--profile=" + Path("shared.ini")},
      {"token value", Path("dots/...ico"), "--filename-mask=%filename%/x.%ext%"},
  };
  const std::map<std::string, Bytes> before = Snapshot(Path("box"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Run({"-i", c.input, "-o", Path("box/out/"), "-c", "png", c.option});
    EXPECT_TRUE(Has(r.out, "Conversion stopped")) << Joined(r.out);
    EXPECT_TRUE(Snapshot(Path("box")) == before);
    EXPECT_TRUE(testutil::EntryNames(Path("box/out")).empty());
  }

  // A mask may still name a subfolder, and a name may hold dots that climb nothing.
  fs::create_directories(Path("box/out/sub"));
  Result r = Run({"-i", Path("in/a.ico"), "-o", Path("box/out/"), "-c", "png",
                  "--filename-mask=sub/%filename%...%ext%"});
  EXPECT_TRUE(Has(r.out, "Files converted: 1 of 1")) << Joined(r.out);
  EXPECT_TRUE(fs::is_regular_file(Path("box/out/sub/a...png")));
}

}  // namespace
