#include "app/maker_links.h"

#include "core/build_constants.h"
#include "core/conversion_job.h"
#include "core/program_version.h"
#include "platform/program_path.h"
#include "platform/text.h"

namespace {

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string ProgramTitle() { return GetProgramTitle(kProductString, kProgramVersion); }

}  // namespace

std::string PercentEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (IsAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      AppendHexByte(out, c);
    }
  }
  return out;
}

std::string MakerMailLink() { return std::string("mailto:") + kMakerMailAddress; }

std::string FeedbackMailLink() {
  return MakerMailLink() + "?subject=" + PercentEncode(ProgramTitle() + " Feedback");
}

std::string HelpFilePath() {
  // No separator is added below, so either folder must already end in one.
  const std::string folder = gJob.programFolder.empty() ? GetProgramFolder() : gJob.programFolder;
  return folder + kProgramFileName + ".html";
}
