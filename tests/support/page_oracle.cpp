#include "support/page_oracle.h"

#include <cstdlib>
#include <sstream>

#include "support/shell.h"

namespace folvo::test {

namespace {

// qpdf's JSON (version 2) read by a jq program that prints one result a line.
std::optional<std::string> qpdfJson(const std::filesystem::path& pdf, const std::string& program) {
  const std::string pipeline =
      "qpdf --json " + shellQuote(pdf.string()) + " | jq -r " + shellQuote(program);
  CommandResult result = runCommand("bash -o pipefail -c " + shellQuote(pipeline));
  if (result.status != 0) return std::nullopt;
  return result.output;
}

// Objects are looked up by their reference text; an indirect value is
// followed to its object.
constexpr char kResolve[] = R"jq(.qpdf[1] as $objs
| def val(x): if (x|type)=="string" and (x|test("^[0-9]+ [0-9]+ R$")) then ($objs["obj:" + x].value) else x end;
(.pages | to_entries | map({key: .value.object, value: (.key+1)}) | from_entries) as $pos
| )jq";

constexpr char kLinks[] = R"jq(.pages | to_entries[] | (.key+1) as $p
| (val($objs["obj:" + .value.object].value["/Annots"]) // []) | .[]
| val(.) as $a
| ($a["/Dest"] // (val($a["/A"]) | if type=="object" then .["/D"] else null end)) as $d
| select($d|type=="array") | "\($p) \($pos[$d[0]] // 0)")jq";

constexpr char kOutlines[] = R"jq([.outlines | .. | objects | select(has("title"))] | .[]
| (.destpageposfrom1 // 0))jq";

}  // namespace

std::optional<std::vector<std::string>> pageTexts(const std::filesystem::path& pdf) {
  CommandResult result = runCommand("pdftotext -q " + shellQuote(pdf.string()) + " -", 60);
  if (result.status != 0) return std::nullopt;
  std::vector<std::string> pages;
  std::string page;
  for (char c : result.output) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

std::optional<std::vector<std::pair<int, int>>> linkTargets(const std::filesystem::path& pdf) {
  auto output = qpdfJson(pdf, std::string(kResolve) + kLinks);
  if (!output) return std::nullopt;
  std::vector<std::pair<int, int>> links;
  std::istringstream lines(*output);
  for (int from, to; lines >> from >> to;) links.emplace_back(from, to);
  return links;
}

std::optional<std::vector<int>> outlineTargets(const std::filesystem::path& pdf) {
  auto output = qpdfJson(pdf, kOutlines);
  if (!output) return std::nullopt;
  std::vector<int> targets;
  std::istringstream lines(*output);
  for (int page; lines >> page;) targets.push_back(page);
  return targets;
}

bool pageOraclesAvailable() {
  for (const char* program : {"qpdf", "pdftotext", "pdftoppm", "jq"})
    if (!programAvailable(program)) return false;
  return true;
}

bool renderPage(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& ppm) {
  const std::string number = std::to_string(page);
  // pdftoppm names the file after the prefix, adding ".ppm".
  std::filesystem::path prefix = ppm;
  prefix.replace_extension();
  const std::string command = "pdftoppm -q -singlefile -r " + std::to_string(dpi) + " -f " + number + " -l " + number +
                              " " + shellQuote(pdf.string()) + " " + shellQuote(prefix.string());
  return runCommand(command, 60).status == 0 && std::filesystem::exists(ppm);
}

std::string comparePictures(const Pnm& before, const Pnm& after, int perMille) {
  if (before.width == 0 || after.width == 0) return "a picture is missing";
  if (after.width != before.width || after.height != before.height || after.components != before.components)
    return "sizes differ";
  std::size_t differing = 0;
  for (std::size_t i = 0; i < before.samples.size(); ++i)
    if (std::abs(int(before.samples[i]) - int(after.samples[i])) > 24) ++differing;
  if (differing * 1000 > before.samples.size() * static_cast<std::size_t>(perMille))
    return std::to_string(differing) + " of " + std::to_string(before.samples.size()) + " samples differ";
  return "";
}

}  // namespace folvo::test
