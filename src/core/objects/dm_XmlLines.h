#pragma once
// The lines of an XML export as the export data modules write them: each element on a line of
// its own, values cleaned up and cut to their length, mandatory elements checked, and the
// output saved with an error file beside it when there were errors. The export data module
// base of the database layer keeps one of these and adds the save dialog.

#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"

class TdmXmlLines {
public:
  TdmXmlLines();
  virtual ~TdmXmlLines();

  std::string DateFormat = "yyyy-mm-dd";
  TStringList &Lines() { return *FLines; }
  TStringList &Errors() { return *FErrors; }
  const std::string &FileName() const { return FFileName; }
  // Keeps only the file part, without "\", "*" and "?".
  void SetFileName(const std::string &name);

  // The value: "&" to "&amp;", then ">", "<" and "/" removed (trimming after each step), cut
  // to MaxLength (when above 0); an empty value writes no line.
  virtual void AddElement(const std::string &tag, const std::string &value, int maxLength, int indent);
  virtual void AddLine(const std::string &text, int indent);
  // Opens an element with attributes; "/>" when self-closing.
  virtual void AddAttributeElement(const std::string &tag, const TStrings &attributes, int maxLength, int indent,
                                   bool selfClosing);
  // As AddElement with the value cut to 49 characters when it has 50 or more.
  virtual void AddShortElement(const std::string &tag, const std::string &value, int indent);
  virtual void AddShortElementNoIndent(const std::string &tag, const std::string &value);
  virtual void AddRawLine(const std::string &text, int indent);

  void AddFloatElement(const std::string &tag, const std::string &format, double value);
  void AddDateElement(const std::string &tag, TDateTime date);
  // A mandatory element without value adds the error "Verplichte tag voor:" and the tag.
  void AddElementChecked(const std::string &tag, const std::string &value, int maxLength, int indent, bool mandatory);
  void AddError(const std::string &text) { FErrors->Add(text); }
  int LineCount() const { return FLines->Count(); }
  int ErrorCount() const { return FErrors->Count(); }

  // Saves the lines to folder/FileName (Windows code page) and, when there are errors,
  // folder/"ERROR__" + FileName with the extension ".txt".
  void SaveFiles(const std::string &folder) const;

  // "&", "'", double quote, "<" and ">" as entities, in that order.
  static std::string EscapeXml(const std::string &text);
  // The pattern of filter number index (1-based) of a "description|pattern|..." filter text,
  // as appended to a name typed without extension (".xml" for "*.xml").
  static std::string FilterExtension(const std::string &filter, int index);

  // Passes the mandatory-element text through the run-time translator (installed by it).
  std::function<std::string(const std::string &)> Translate;

private:
  std::string CleanValue(const std::string &value) const;
  std::unique_ptr<TStringList> FLines, FErrors;
  std::string FFileName;
};
