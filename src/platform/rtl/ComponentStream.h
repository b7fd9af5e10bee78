#pragma once
// Component streams: components, their published properties, their events and the components
// they hold, in the class library's two forms.
//
// The text form (what window resources are written in):
//
//   object FrmContract: TFrmContract
//     Caption = 'Contract'
//     ClientWidth = 680
//     Font.Name = 'MS Sans Serif'
//     OnCreate = FormCreate
//     object pnlTop: TPanel
//       Align = alTop
//       Lines.Strings = (
//         'first'
//         'second')
//       Options = [goEditing, goTabs]
//       Columns = <
//         item
//           Caption = 'Nummer'
//         end>
//     end
//   end
//
// Values: integers, floats ("1.5"), strings in single quotes (a quote doubled; #13 and other
// character codes outside the quotes; parts joined with +), identifiers (enumeration values,
// True/False, constants such as clBtnFace, a component's name, a method's name), sets in
// brackets, lists in parentheses, collections in angle brackets, binary data in braces (hex)
// and nil. `inherited` in place of `object` changes a component that an ancestor's stream made;
// `inline` marks an embedded frame.
//
// The binary form is the class library's: the signature "TPF0", then per component its flags,
// class name and name as short strings, its properties (name, value type byte, value), an
// empty name, its children and an empty name.
//
// Reading into components: TComponentReader creates the components by class name (registered
// classes only), sets the published properties by name, binds events to the published methods
// of the root by name, and resolves references to components by name once everything is read.
// Every unknown class, property, value or method raises EReadError naming it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Classes.h"

class TStream;

namespace tl::stream {

struct TStreamProperty;

struct TStreamCollectionItem {
  bool HasIndex = false; // "item [3]"
  int Index = 0;
  std::vector<TStreamProperty> Properties;
};

struct TStreamValue {
  enum TType { vtInteger, vtFloat, vtString, vtIdent, vtSet, vtList, vtCollection, vtBinary, vtNil };
  TType Type = vtNil;
  int64_t Int = 0;
  double Float = 0;
  std::string Str;                         // string, identifier, binary bytes
  std::vector<std::string> Set;            // set members
  std::vector<TStreamValue> List;          // list items
  std::vector<TStreamCollectionItem> Items; // collection items

  static TStreamValue Integer(int64_t v);
  static TStreamValue FloatValue(double v);
  static TStreamValue String(std::string s);
  static TStreamValue Ident(std::string s);
  bool operator==(const TStreamValue &o) const;
};

struct TStreamProperty {
  std::string Name; // may be dotted: Font.Name, Lines.Strings
  TStreamValue Value;
  int Line = 0; // in the text it was read from; not compared
  bool operator==(const TStreamProperty &o) const { return Name == o.Name && Value == o.Value; }
};

inline bool operator==(const TStreamCollectionItem &a, const TStreamCollectionItem &b) {
  return a.HasIndex == b.HasIndex && a.Index == b.Index && a.Properties == b.Properties;
}

struct TStreamObject {
  enum TKind { okObject, okInherited, okInline };
  TKind Kind = okObject;
  std::string Name;
  std::string ClassName;
  int Position = -1; // "[n]": the place of a child among an ancestor's ones
  std::vector<TStreamProperty> Properties;
  std::vector<TStreamObject> Children;
  int Line = 0; // in the text it was read from; not compared

  const TStreamProperty *FindProperty(std::string_view name) const;
  bool operator==(const TStreamObject &o) const;
};

// The type name of a string property that holds binary data: streams write its bytes as a
// binary value ({...} in the text form), as the class library's defined binary properties.
inline constexpr const char *kBinaryDataType = "TBinaryData";

// Text form. Parsing raises EParserError "<source>(<line>): <message>".
TStreamObject ParseObjectText(std::string_view text, const std::string &sourceName = "stream");
std::string WriteObjectText(const TStreamObject &obj);
// Binary form. Reading raises EReadError for a stream that is not one or is cut short.
std::string WriteObjectBinary(const TStreamObject &obj);
TStreamObject ReadObjectBinary(std::string_view bytes, const std::string &sourceName = "stream");
bool IsBinaryObjectStream(std::string_view bytes);
// Text of a float as the streams hold it: the shortest text that reads back to the same value.
std::string FloatToStreamText(double v);

// ---------------------------------------------------------------- integer constants
// Integer properties whose values have names (colours, cursors, modal results): a stream may
// write the name, and writers write the name when there is one. Keyed by the property's type
// name (TPropInfo::TypeName).
void RegisterIntegerConstants(const std::string &typeName, const std::vector<std::pair<std::string, int64_t>> &consts);
bool IdentToInteger(const std::string &typeName, std::string_view ident, int64_t &value);
bool IntegerToIdent(const std::string &typeName, int64_t value, std::string &ident);

// ---------------------------------------------------------------- parents
// How a component read inside another one is put there (a control on a panel, a menu item in
// a menu, an action in an action list), and how a writer finds it back. The hook of the
// nearest registered class of the child applies.
struct TParentHook {
  // Puts child in parent; false when the child cannot go there.
  std::function<bool(TComponent *child, TComponent *parent)> SetParent;
  // The component the child stands in (nullptr: directly in the root).
  std::function<TComponent *(const TComponent *child)> GetParent;
};
void RegisterParentHook(const TMetaClass *childClass, TParentHook hook);
const TParentHook *FindParentHook(const TMetaClass *childClass);

// ---------------------------------------------------------------- reading into components

class TComponentReader {
public:
  // root: the component the stream describes (its own class or a descendant of the stream's
  // class); every component read is owned by root. Raises EReadError naming what failed.
  explicit TComponentReader(TComponent *root, std::string sourceName = "stream");
  // Reads one stream into root. Several streams (an ancestor's first) may be read in turn;
  // Finish resolves the references and calls Loaded on everything read.
  void Read(const TStreamObject &obj);
  void Finish();
  // Components created by the streams, in order.
  const std::vector<TComponent *> &Created() const { return FCreated; }

private:
  struct Fixup {
    TObject *Instance;
    const TPropInfo *Prop;
    std::string Target;
    std::string Where;
  };
  void ReadObject(const TStreamObject &obj, TComponent *component, TComponent *parent);
  void ReadProperty(TObject *instance, const std::string &where, const TStreamProperty &prop);
  void SetValue(TObject *instance, const TPropInfo *info, const std::string &where, const TStreamValue &value);
  void ReadCollection(TCollection *c, const std::string &where, const TStreamValue &value);
  void ReadStrings(TStrings *s, const std::string &where, const TStreamValue &value);
  [[noreturn]] void Fail(const std::string &where, const std::string &message) const;

  TComponent *FRoot;
  std::string FSource;
  std::vector<Fixup> FFixups;
  std::vector<TComponent *> FCreated;
  std::vector<TComponent *> FRead;
};

// Reads the stream (text or binary form) into root in one go.
void ReadComponentFromText(TComponent *root, std::string_view text, const std::string &sourceName = "stream");

// ---------------------------------------------------------------- writing components

// The stream of root with its published properties (those that differ from their defaults),
// its events bound to published methods, and the components it owns, nested by parent.
TStreamObject WriteComponent(const TComponent *root);
std::string ComponentToText(const TComponent *root);

} // namespace tl::stream

TL_DECLARE_EXCEPTION(EParserError, Exception)

// The class library's conversions between the two forms.
void ObjectTextToBinary(TStream &input, TStream &output);
void ObjectBinaryToText(TStream &input, TStream &output);
