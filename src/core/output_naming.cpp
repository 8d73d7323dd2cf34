#include "core/output_naming.h"

#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <string_view>

// A token's position is its case number in TokenValue, so inserting or moving one means
// renumbering the cases there. Tokens must be lower case, because BuildOutputName looks for them
// in a lower-cased mask.
const std::array<const char*, 19> FilenameTokens = {
    "%filename%", "%filename[u]%", "%filename[l]%", "%filename[t]%", "%ext%",
    "%ext[u]%",   "%ext[t]%",      "%yyyy%",        "%mm%",          "%dd%",
    "%hh%",       "%ii%",          "%ss%",          "%bpp%",         "%width%",
    "%height%",   "%frame%",       "%rnd%",         "%n%"};

namespace {

std::string UpperText(const std::string& s) { return ToUpperText(s); }
std::string LowerText(const std::string& s) { return ToLowerText(s); }
std::string TitleText(const std::string& s) { return ToTitleText(s); }

// Left-filled with "0" to five characters; a longer number keeps its first five.
std::string FiveDigits(int64_t value) {
  std::string digits = std::to_string(value);
  if (digits.size() < 5) return std::string(5 - digits.size(), '0') + digits;
  return digits.substr(0, 5);
}

std::string TwoDigits(int value) {
  std::string digits = std::to_string(value);
  return digits.size() < 2 ? "0" + digits : digits;
}

LocalTime LocalNow() { return LocalTimeAt(NowEpochSeconds()); }

std::string InputBaseName() { return StripExtensionAfterLastDot(FilePart(gJob.currentFile)); }

// The value of the index-th token.
std::string TokenValue(size_t index) {
  const std::string& ext = gJob.target.extension;
  switch (index) {
    case 0: return InputBaseName();
    case 1: return UpperText(InputBaseName());
    case 2: return LowerText(InputBaseName());
    case 3: return TitleText(InputBaseName());
    case 4: return ext;
    case 5: return UpperText(ext);
    case 6: return TitleText(ext);
    case 7: return std::to_string(LocalNow().year);
    case 8: return TwoDigits(LocalNow().month);
    case 9: return TwoDigits(LocalNow().day);
    case 10: return TwoDigits(LocalNow().hour);
    case 11: return TwoDigits(LocalNow().minute);
    case 12: return TwoDigits(LocalNow().second);
    case 13: return std::to_string(gJob.target.bitsPerPixel);
    case 14: return std::to_string(gJob.imageWidth);
    case 15: return std::to_string(gJob.imageHeight);
    case 16: return std::to_string(gJob.frameNumber);
    case 17: return FiveDigits(gJob.randomNumber);
    case 18: return FiveDigits(gJob.counter);
  }
  // Not reached from ReplaceFilenameToken, which turns away unknown tokens before asking for a
  // value.
  return std::string();
}

// The parts are joined as they are, so both folder strings must bring their own separators.
std::string OutputFolderWithSubfolder() {
  std::string folder = gJob.outputFolder;
  if (gSettings.keepSubfolders) folder += gJob.relativeSubfolder;
  return folder;
}

}  // namespace

std::string ReplaceFilenameToken(const std::string& text, const std::string& token) {
  size_t index = FilenameTokens.size();
  for (size_t i = 0; i < FilenameTokens.size(); ++i) {
    if (token == FilenameTokens[i]) index = i;
  }
  if (index == FilenameTokens.size()) return text;
  size_t at = FindIgnoreCaseAscii(text, token, 0);
  if (at == std::string::npos) return text;
  std::string out;
  size_t from = 0;
  while (at != std::string::npos) {
    out.append(text, from, at - from);
    // Each occurrence reads its value afresh, as the clock tokens demand.
    out += TokenValue(index);
    // The search goes on in the original text behind the token, so an inserted value is not
    // searched again in this call.
    from = at + token.size();
    at = FindIgnoreCaseAscii(text, token, from);
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string BuildOutputName() {
  // Lower-cases the mask's fixed text as well, but not the values put in later: "IMG_%filename%"
  // with Photo.png gives "img_Photo".
  std::string name = LowerText(gSettings.filenameMask);
  if (name.empty()) name = "%filename%.%ext%";
  for (const char* token : FilenameTokens) {
    if (name.find(token) != std::string::npos) name = ReplaceFilenameToken(name, token);
  }
  return name;
}

std::string MakeUniqueName(const std::string& prefix, const std::string& suffix) {
  std::string letters;
  for (char digit : std::to_string(NowDateValue())) {
    if (IsDigit(digit)) letters += static_cast<char>('a' + (digit - '0'));
  }
  for (int i = 0; i < 5; ++i) letters += static_cast<char>('a' + RandomBetween(0, 25));
  return prefix + letters + suffix;
}

std::string MakeOutputPath() { return OutputFolderWithSubfolder() + BuildOutputName(); }

bool StaysInOutputFolder(const std::string& outputPath) {
  const std::string folder = OutputFolderWithSubfolder();
  if (outputPath.compare(0, folder.size(), folder) != 0) return false;
  const std::string_view name = std::string_view(outputPath).substr(folder.size());
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    if (name.substr(start, slash - start) == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// Ends in the target's extension and lies in the same folder as the final file, so the later
// rename stays within one folder.
std::string MakeTempOutputPath() {
  return OutputFolderWithSubfolder() + MakeUniqueName("glintrove", "") + "." +
         gJob.target.extension;
}
