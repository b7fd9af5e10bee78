#include "core/objects/dm_XmlLines.h"

#include <filesystem>

#include "platform/rtl/FileUtils.h"

TdmXmlLines::TdmXmlLines() : FLines(std::make_unique<TStringList>()), FErrors(std::make_unique<TStringList>()) {}

TdmXmlLines::~TdmXmlLines() = default;

std::string TdmXmlLines::CleanValue(const std::string &value) const {
  std::string v = Trim(StringReplace(value, "&", "&amp;"));
  v = Trim(StringReplace(v, ">", ""));
  v = Trim(StringReplace(v, "<", ""));
  v = Trim(StringReplace(v, "/", ""));
  return v;
}

void TdmXmlLines::AddElement(const std::string &tag, const std::string &value, int maxLength, int indent) {
  std::string v = CleanValue(value);
  if (maxLength > 0 && static_cast<int>(v.size()) > maxLength) v = v.substr(0, static_cast<size_t>(maxLength));
  if (v.empty()) return;
  const std::string t = Trim(tag);
  FLines->Add(std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + "<" + t + ">" + v + "</" + t + ">");
}

void TdmXmlLines::AddShortElement(const std::string &tag, const std::string &value, int indent) {
  std::string v = CleanValue(value);
  if (v.size() >= 50) v = v.substr(0, 49);
  if (v.empty()) return;
  const std::string t = Trim(tag);
  FLines->Add(std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + "<" + t + ">" + v + "</" + t + ">");
}

void TdmXmlLines::AddShortElementNoIndent(const std::string &tag, const std::string &value) {
  AddShortElement(tag, value, 0);
}

void TdmXmlLines::AddLine(const std::string &text, int indent) {
  FLines->Add(std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + Trim(text));
}

void TdmXmlLines::AddRawLine(const std::string &text, int indent) { AddLine(text, indent); }

void TdmXmlLines::AddAttributeElement(const std::string &tag, const TStrings &attributes, int maxLength, int indent,
                                      bool selfClosing) {
  std::string a;
  for (int i = 0; i < attributes.Count(); ++i) a += " " + attributes.Get(i);
  a = Trim(StringReplace(a, "&", "&amp;"));
  a = Trim(StringReplace(a, ">", ""));
  a = Trim(StringReplace(a, "<", ""));
  if (maxLength > 0 && static_cast<int>(a.size()) > maxLength) a = a.substr(0, static_cast<size_t>(maxLength));
  if (a.empty()) return;
  FLines->Add(std::string(static_cast<size_t>(std::max(indent, 0)), ' ') + "<" + Trim(tag) + " " + a +
              (selfClosing ? "/" : "") + ">");
}

void TdmXmlLines::AddFloatElement(const std::string &tag, const std::string &format, double value) {
  const std::string t = Trim(tag);
  FLines->Add("<" + t + ">" + FormatFloat(format, value) + "</" + t + ">");
}

void TdmXmlLines::AddDateElement(const std::string &tag, TDateTime date) {
  const std::string t = Trim(tag);
  FLines->Add("<" + t + ">" + FormatDateTime(DateFormat, date) + "</" + t + ">");
}

void TdmXmlLines::AddElementChecked(const std::string &tag, const std::string &value, int maxLength, int indent,
                                    bool mandatory) {
  if (mandatory && Trim(value).empty()) {
    const std::string text = "Verplichte tag voor:";
    FErrors->Add((Translate ? Translate(text) : text) + tag);
    return;
  }
  AddElement(tag, value, maxLength, indent);
}

void TdmXmlLines::SetFileName(const std::string &name) {
  std::string n = Trim(name);
  const auto slash = n.find_last_of("\\/");
  if (slash != std::string::npos) n = n.substr(slash + 1);
  std::string out;
  for (char c : n)
    if (c != '\\' && c != '*' && c != '?') out += c;
  FFileName = out;
}

void TdmXmlLines::SaveFiles(const std::string &folder) const {
  const std::filesystem::path dir(folder);
  FLines->SaveToFile((dir / FFileName).string());
  if (FErrors->Count() > 0)
    FErrors->SaveToFile((dir / ("ERROR__" + ChangeFileExt(FFileName, ".txt"))).string());
}

std::string TdmXmlLines::EscapeXml(const std::string &text) {
  std::string s = StringReplace(text, "&", "&amp;");
  s = StringReplace(s, "'", "&apos;");
  s = StringReplace(s, "\"", "&quot;");
  s = StringReplace(s, "<", "&lt;");
  return StringReplace(s, ">", "&gt;");
}

std::string TdmXmlLines::FilterExtension(const std::string &filter, int index) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t p = filter.find('|'); ; p = filter.find('|', start)) {
    parts.push_back(filter.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  const size_t at = static_cast<size_t>(2 * index - 1);
  if (index < 1 || at >= parts.size() || parts[at].empty()) return std::string();
  return parts[at].substr(1);
}
