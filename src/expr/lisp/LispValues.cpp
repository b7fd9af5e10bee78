#include "expr/lisp/LispValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/objects/AlgText.h"
#include "expr/lisp/LispInterpeter.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

namespace LispInterpeter {

TL_IMPLEMENT_CLASS(TParam, TPersistent)
TL_IMPLEMENT_CLASS(TAtom, TParam)
TL_IMPLEMENT_CLASS(TLispField, TAtom)
TL_IMPLEMENT_CLASS(TVar_Col, TObject)

// ---------------------------------------------------------------- host

namespace {

TMemoryLispHost &MemoryHost() {
  static TMemoryLispHost host;
  return host;
}
TLispHost *CurrentHost = nullptr;

// Nesting of variable lists in the buffer form that is read before giving up.
constexpr int kMaxBufferDepth = 200;
int BufferDepth = 0;

TL_DECLARE_EXCEPTION(ENestingTooDeep, EReadError)

struct TDepthGuard {
  TDepthGuard() {
    if (++BufferDepth > kMaxBufferDepth) {
      --BufferDepth;
      throw ENestingTooDeep("Lijst te diep genest");
    }
  }
  ~TDepthGuard() { --BufferDepth; }
};

} // namespace

TLispHost &Host() { return CurrentHost ? *CurrentHost : MemoryHost(); }
void SetHost(TLispHost *Host) { CurrentHost = Host; }

bool TMemoryLispHost::SelectionValueKind(const std::string &Ref, int &ValueKind) {
  // The input-line editor's keys are known from the start, like in the program's registry.
  static const std::pair<const char *, int> kInputLine[] = {{"0", -12}, {"1", -12}, {"E", -13}, {"DATE", -13}};
  for (const auto &[key, kind] : kInputLine)
    if (SameText(Ref, key)) {
      ValueKind = kind;
      return true;
    }
  for (const auto &[key, kind] : Selections)
    if (SameText(Ref, key)) {
      ValueKind = kind;
      return true;
    }
  return false;
}

std::string TMemoryLispHost::ReadLine() {
  if (Input.empty()) return {};
  std::string line = Input.front();
  Input.erase(Input.begin());
  return line;
}

// ---------------------------------------------------------------- number texts

bool ReadDecimal(const std::string &Text, double &Value) {
  return TryStrToFloat(Text, Value, TFormatSettings::English());
}

std::string FixedText(double Value, int Width, int Decimals) {
  if (!std::isfinite(Value)) {
    const std::string text = std::isnan(Value) ? "NAN" : Value > 0 ? "INF" : "-INF";
    return PadLeft(text, std::clamp(Width, static_cast<int>(text.size()), 200));
  }
  Width = std::clamp(Width, 0, 200);
  Decimals = std::clamp(Decimals, 0, 30);
  // Written without the C locale, so that the separator is "." whatever the program set.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Decimals);
  const std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  return PadLeft(text, std::max(Width, static_cast<int>(text.size())));
}

// ---------------------------------------------------------------- buffer reading and writing

namespace {

void Need(const TLispBufferPos &p, size_t n) {
  if (!p.Data || p.Pos > p.Size || p.Size - p.Pos < n) throw EReadError("Einde van de buffer bereikt");
}

template <class T> T ReadRaw(TLispBufferPos &p) {
  Need(p, sizeof(T));
  T v;
  std::memcpy(&v, p.Data + p.Pos, sizeof(T)); // the buffer form is little-endian, as this machine
  p.Pos += sizeof(T);
  return v;
}

template <class T> void WriteRaw(TLispBufferPos &p, T v) {
  if (!p.Data || p.Pos > p.Size || p.Size - p.Pos < sizeof(T)) throw EWriteError("Buffer te klein");
  std::memcpy(p.Data + p.Pos, &v, sizeof(T));
  p.Pos += sizeof(T);
}

void WriteChars(TLispBufferPos &p, const std::string &s) {
  if (!p.Data || p.Pos > p.Size || p.Size - p.Pos < s.size()) throw EWriteError("Buffer te klein");
  std::memcpy(p.Data + p.Pos, s.data(), s.size());
  p.Pos += s.size();
}

std::string ReadChars(TLispBufferPos &p, size_t n) {
  Need(p, n);
  std::string s(reinterpret_cast<const char *>(p.Data + p.Pos), n);
  p.Pos += n;
  return s;
}

} // namespace

// ---------------------------------------------------------------- TParam

TParam::TParam(int16_t Kind, const void *Source) { Assign(Kind, Source); }

TParam::~TParam() {
  if (OnDestroy) OnDestroy(this);
  Release();
}

void TParam::Release() {
  FList.reset();
  FVars.reset();
  FObject.reset();
  FDataSet.reset();
  FRaw = nullptr;
  FString.clear();
  FHasCell = false;
}

void TParam::SetString(const std::string &Text) { FString = Text.empty() ? std::string(" ") : Text; }

void TParam::TakeValueOf(TParam &Other) {
  Release();
  FKind = Other.FKind;
  FHasCell = Other.FHasCell;
  FBool = Other.FBool;
  FNumber = Other.FNumber;
  FString = std::move(Other.FString);
  FTriple = Other.FTriple;
  FList = std::move(Other.FList);
  FVars = std::move(Other.FVars);
  FObject = std::move(Other.FObject);
  FDataSet = std::move(Other.FDataSet);
  FRaw = Other.FRaw;
  Other.Release();
  Other.FKind = lkVoid;
}

void TParam::Assign(int16_t Kind, const void *Source) {
  FKind = Kind;
  switch (Kind) {
  case lkString:
  case lkString15:
  case lkString16:
  case lkString17:
    FHasCell = true;
    SetString(Source ? *static_cast<const std::string *>(Source) : std::string());
    break;
  case lcStringText:
    FKind = lkString;
    FHasCell = true;
    SetString(Source ? *static_cast<const std::string *>(Source) : std::string());
    break;
  case lkNumber:
    FHasCell = true;
    FNumber = Source ? *static_cast<const double *>(Source) : 0;
    break;
  case lcNumberText: {
    FKind = lkNumber;
    FHasCell = true;
    double d = 0;
    if (Source && ReadDecimal(*static_cast<const std::string *>(Source), d)) FNumber = d;
    break;
  }
  case lkBoolean:
    FHasCell = true;
    FBool = Source ? *static_cast<const bool *>(Source) : false;
    break;
  case lcBooleanText: {
    FKind = lkBoolean;
    FHasCell = true;
    const std::string t = Source ? *static_cast<const std::string *>(Source) : std::string();
    FBool = t == "TRUE" || t == "T"; // "FALSE", "NIL" and any other text: false
    break;
  }
  case lkList:
  case lcListRef:
    FKind = lkList;
    FHasCell = true;
    FList = Source ? *static_cast<const TLispListRef *>(Source) : nullptr;
    if (!FList) FList = std::make_shared<TLispList>();
    break;
  case lkVarList:
    FHasCell = true;
    FVars = Source ? *static_cast<const TVarColRef *>(Source) : nullptr;
    if (!FVars) FVars = std::make_shared<TVar_Col>();
    break;
  case lkObject:
    FHasCell = true;
    FObject = Source ? *static_cast<const TObjectRef *>(Source) : nullptr;
    break;
  case lkDataSet:
    FHasCell = true;
    FDataSet = Source ? *static_cast<const TDataSetRef *>(Source) : nullptr;
    break;
  case lkForm:
  case lkOutput:
    FHasCell = true;
    FRaw = Source ? *static_cast<void *const *>(Source) : nullptr;
    break;
  case lkArguments:
  case lkRaw66:
  case lkRaw67:
    FRaw = const_cast<void *>(Source);
    break;
  case lkTriple:
    FHasCell = true;
    FTriple = Source ? *static_cast<const TTriple *>(Source) : TTriple{0, 0, 0};
    break;
  case lcTripleText: {
    FKind = lkTriple;
    FHasCell = true;
    FTriple = {0, 0, 0};
    std::string text = Source ? *static_cast<const std::string *>(Source) : std::string();
    for (int i = 0; i < 3 && !text.empty(); ++i) {
      const size_t blank = text.find(' ');
      const std::string part = text.substr(0, blank);
      double d = 0;
      if (ReadDecimal(part, d)) FTriple[i] = d;
      text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    break;
  }
  case lkEmptyCell:
    FHasCell = true;
    break;
  case lcBuffer: {
    FKind = lkString;
    FHasCell = true;
    auto &p = *static_cast<TLispBufferPos *>(const_cast<void *>(Source));
    const int32_t length = ReadRaw<int32_t>(p);
    if (length < 0) throw EReadError("Lengte string ongeldig");
    Need(p, static_cast<size_t>(length) + 1);
    const char *start = reinterpret_cast<const char *>(p.Data + p.Pos);
    SetString(std::string(start, strnlen(start, static_cast<size_t>(length) + 1)));
    break;
  }
  default:
    break; // a value without storage
  }
}

const void *TParam::Source() const {
  switch (FKind) {
  case lkString:
  case lkString15:
  case lkString16:
  case lkString17:
    return &FString;
  case lkNumber:
    return &FNumber;
  case lkBoolean:
    return &FBool;
  case lkList:
    return &FList;
  case lkVarList:
    return &FVars;
  case lkObject:
    return &FObject;
  case lkDataSet:
    return &FDataSet;
  case lkForm:
  case lkOutput:
    return &FRaw;
  case lkArguments:
  case lkRaw66:
  case lkRaw67:
    return FRaw;
  case lkTriple:
    return &FTriple;
  default:
    return nullptr;
  }
}

std::string TParam::AsText() const {
  std::string text;
  if (FKind == lkVarList)
    text = "<lijst>";
  else if (IsStringKind(FKind))
    text = FString;
  else if (FKind == lkNumber)
    text = FixedText(FNumber, 16, 2);
  else if (FKind == lkBoolean)
    text = FBool ? "1" : "0";
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

std::string TParam::KindName() const {
  switch (FKind) {
  case lkBoolean:
    return "Boolean";
  case lkNumber:
    return "Getal";
  case lkString:
    return "String";
  case lkList:
    return "lijst";
  case lkVarList:
    return "Var lijst";
  default:
    return {};
  }
}

std::string TParam::AsXml() const {
  return "<Param><Type>" + KindName() + "</type>" + "<Value>" + std::string(1, '\x02') + "</value>" + "</Param>";
}

// ---------------------------------------------------------------- TAtom

TAtom::TAtom(const std::string &Name, const void *Source, int16_t Kind) : TParam(Kind, Source), Name(Name) {}

TAtom::~TAtom() {
  if (FVars && FVars->OwnerAtom == this) FVars->OwnerAtom = nullptr;
}

TAtom *TAtom::CreateFrom(const std::string &Name, TParam *SourceValue) {
  auto *atom = new TAtom();
  atom->Name = Name;
  if (SourceValue) {
    atom->TakeValueOf(*SourceValue);
    delete SourceValue;
  }
  return atom;
}

TAtom *TAtom::CreateList(const std::string &Name) {
  auto *atom = new TAtom();
  atom->Name = Name;
  atom->FKind = lkVarList;
  atom->FHasCell = true;
  atom->FVars = std::make_shared<TVar_Col>();
  atom->FVars->OwnerAtom = atom;
  return atom;
}

std::string TAtom::KindName() const { return Name + " " + TParam::KindName(); }

std::string TAtom::AsXml() const { return "<Atom><Id>" + Name + "</id>" + TParam::AsXml() + "</Atom>"; }

bool TAtom::AddField(TAtom *Field) {
  if (FKind != lkVarList || !FVars) {
    Host().Message("Atom is geen lijst");
    return false;
  }
  FVars->Put(Field);
  return true;
}

std::string TAtom::LispText() const {
  std::string text = Name.find(' ') != std::string::npos ? "\"" + Name + "\" " : Name + " ";
  if (IsStringKind(FKind)) {
    const std::string trimmed = Trim(FString);
    if (trimmed.find(' ') != std::string::npos || FString.size() >= 1024)
      text += "\"" + trimmed + "\"";
    else
      text += FString;
  } else if (FKind == lkNumber) {
    // Written with "." whatever the program's separators, so that the text reads back.
    const TFormatSettings english = TFormatSettings::English();
    double whole = 0;
    if (std::isfinite(FNumber) && std::fabs(std::modf(FNumber, &whole)) < 1e-11)
      text += Trim(RemoveThousandsCommas(RemoveDots(FloatToStrF(FNumber, ffNumber, 20, 0, english))));
    else
      text += RemoveThousandsCommas(FloatToStrF(FNumber, ffNumber, 10, 3, english));
  } else if (FKind == lkBoolean) {
    text += FBool ? "T" : "F";
  }
  return text;
}

void TAtom::AddToTree(TLispTreeNodes &Nodes, void *Parent) const {
  if (FKind == lkVarList) {
    void *node = Nodes.AddChild(Parent, Name);
    if (FVars) FVars->AddToTree(Nodes, node);
  } else if (FKind == lkString || FKind == lkNumber || FKind == lkBoolean) {
    Nodes.AddChild(Parent, Name + " : " + DisplayText());
  }
}

TAtom *TAtom::Clone() const {
  if (FKind == lkTriple || FKind == lkNumber || FKind == lkBoolean || IsStringKind(FKind))
    return new TAtom(Name, Source(), FKind);
  return nullptr;
}

std::string TAtom::HtmlRow() const {
  return "<tr><td>" + Name + "</td>" + "<td>" + ValueText() + "</td>" + "</tr>";
}

int TAtom::BufferSize() const {
  int size = static_cast<int>(Name.size()) + 8;
  if (FKind == lkVarList)
    size += FVars ? FVars->BufferSize() : 4;
  else if (FKind == lkString)
    size += static_cast<int>(FString.size()) + 5;
  else if (FKind == lkNumber)
    size += 8;
  else if (FKind == lkBoolean)
    size += 1;
  return size;
}

void TAtom::WriteAtomPart(TLispBufferPos &Position, int16_t ItemKind) const {
  WriteRaw<int16_t>(Position, ItemKind);
  if (Name.empty() || Name.size() >= 255) {
    Host().Message(IntToStr(static_cast<int>(Name.size())) + " " + Name);
    WriteRaw<int32_t>(Position, 0);
  } else {
    WriteRaw<int32_t>(Position, static_cast<int32_t>(Name.size()));
    WriteChars(Position, Name);
  }
  WriteRaw<int16_t>(Position, FKind);
  if (FKind == lkVarList) {
    if (FVars)
      FVars->SaveToBuffer(Position, false);
    else
      WriteRaw<int32_t>(Position, 0);
  } else if (FKind == lkString) {
    WriteRaw<int32_t>(Position, static_cast<int32_t>(FString.size()));
    WriteChars(Position, FString);
    WriteRaw<uint8_t>(Position, 0);
  } else if (FKind == lkNumber) {
    WriteRaw<double>(Position, FNumber);
  } else if (FKind == lkBoolean) {
    WriteRaw<uint8_t>(Position, FBool ? 1 : 0);
  }
}

void TAtom::SaveToBuffer(TLispBufferPos &Position, int16_t ItemKind) const { WriteAtomPart(Position, ItemKind); }

bool TAtom::ReadAtomPart(TLispBufferPos &Position) {
  const int32_t length = ReadRaw<int32_t>(Position);
  if (length <= 0 || length >= 256) throw EReadError("Lengte naam parameter ongeldig");
  Name = ReadChars(Position, static_cast<size_t>(length));
  const int16_t kind = ReadRaw<int16_t>(Position);
  Release();
  FKind = kind;
  if (kind == lkVarList) {
    TDepthGuard depth;
    FHasCell = true;
    FVars = std::make_shared<TVar_Col>();
    FVars->OwnerAtom = this;
    auto &stack = LoadNameStack();
    stack.push_back(Name);
    try {
      FVars->CreateFromBuffer(Position);
    } catch (...) {
      stack.pop_back();
      throw;
    }
    stack.pop_back();
  } else if (kind == lkString) {
    const size_t at = Position.Pos;
    Assign(lcBuffer, &Position);
    int32_t strLength = 0;
    std::memcpy(&strLength, Position.Data + at, sizeof strLength);
    Position.Pos = at + 4 + static_cast<size_t>(strLength) + 1;
  } else if (kind == lkNumber) {
    FHasCell = true;
    FNumber = ReadRaw<double>(Position);
  } else if (kind == lkBoolean) {
    FHasCell = true;
    FBool = ReadRaw<uint8_t>(Position) != 0;
  }
  return true;
}

TAtom *TAtom::CreateFromBuffer(TLispBufferPos &Position) {
  const int16_t itemKind = ReadRaw<int16_t>(Position);
  if (itemKind == 1) {
    auto atom = std::make_unique<TAtom>();
    atom->ReadAtomPart(Position);
    return atom.release();
  }
  if (itemKind == 2) return TLispField::CreateFieldFromBuffer(Position);
  throw EReadError("Onbekend soort item");
}

// ---------------------------------------------------------------- TLispField

TLispField::TLispField(const std::string &Name, uint8_t Flag, const std::string &Ref, const std::string &ValueText) {
  this->Name = Name;
  std::string ref = Ref.empty() ? "0" : Ref;
  if (ref == "L") ref = "C";
  int valueKind = 0;
  if (Host().SelectionValueKind(ref, valueKind)) {
    if (ref == "0") {
      double d = 0;
      if (ReadDecimal(Trim(ValueText), d))
        Assign(lkNumber, &d);
      else
        Assign(lkString, &ValueText);
    } else if (ref == "E") {
      Assign(lkString, &ValueText);
    } else if (valueKind == lcBooleanText || valueKind == lcNumberText || valueKind == lcStringText) {
      Assign(static_cast<int16_t>(valueKind), &ValueText);
    } else if (valueKind == lkNumber) {
      Assign(lcNumberText, &ValueText);
    } else if (valueKind == lkString) {
      Assign(lkString, &ValueText);
    }
  } else {
    Host().Message("Lijst not found " + ref);
  }
  this->Ref = ref;
  this->Flag = Flag;
  Cleared = 0;
  Changed = true;
  ProjectId = 0;
  Default1 = Default2 = 0;
}

TLispField *TLispField::CreateList(const std::string &Name) {
  auto *field = new TLispField();
  field->Name = Name;
  field->FKind = lkVarList;
  field->FHasCell = true;
  field->FVars = std::make_shared<TVar_Col>();
  field->FVars->OwnerAtom = field;
  field->Flag = 0;
  field->Ref = "REF";
  field->ProjectId = -1;
  return field;
}

TLispField *TLispField::CreateFieldFromBuffer(TLispBufferPos &Position) {
  auto field = std::make_unique<TLispField>();
  field->ReadAtomPart(Position);
  field->Flag = ReadRaw<uint8_t>(Position);
  const int32_t refLength = ReadRaw<int32_t>(Position);
  if (refLength > 99) {
    Host().Message("Size reference");
    throw EReadError("Size reference");
  }
  if (refLength < 0) throw EReadError("Size reference");
  field->Ref = ReadChars(Position, static_cast<size_t>(refLength));
  field->Desc.clear();
  field->ProjectId = 0;
  return field.release();
}

std::string TLispField::AsXml() const {
  return "<Field>" + TAtom::AsXml() + "<Desc>" + Desc + "</desc>" + "<Ref>" + Ref + "</ref>" + "</Field>";
}

bool TLispField::AddField(TAtom *Field) {
  const bool added = TAtom::AddField(Field);
  if (added) Changed = true;
  return added;
}

int TLispField::BufferSize() const { return TAtom::BufferSize() + static_cast<int>(Ref.size()) + 5; }

void TLispField::SaveToBuffer(TLispBufferPos &Position, int16_t ItemKind) const {
  WriteAtomPart(Position, ItemKind);
  WriteRaw<uint8_t>(Position, Flag);
  if (Ref.empty()) Host().Message("Length ref = 0");
  WriteRaw<int32_t>(Position, static_cast<int32_t>(Ref.size()));
  WriteChars(Position, Ref);
}

std::string TLispField::LispText() const { return TAtom::LispText() + " " + Ref; }

std::string TLispField::HtmlRow() const {
  return "<tr><td>" + Name + "</td>" + "<td>" + ValueText() + "</td>" + "<td>" + Desc + "</td>" + "<td>" + Ref +
         "</td>" + "</tr>";
}

// ---------------------------------------------------------------- TVar_Col

TVar_Col::~TVar_Col() { Clear(); }

void TVar_Col::Clear() {
  std::vector<TAtom *> items;
  items.swap(FItems);
  for (TAtom *a : items) delete a;
}

TAtom *TVar_Col::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FItems[static_cast<size_t>(Index)];
}

bool TVar_Col::Find(const std::string &Name, int &Index) const {
  int low = 0, high = Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    int order = 0;
    if (CompareStringsOrdinal(FItems[static_cast<size_t>(middle)]->Name, Name, order)) {
      Index = middle;
      return true;
    }
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  Index = low;
  return false;
}

void TVar_Col::Put(TAtom *Atom) {
  if (!Atom) return;
  int index = 0;
  if (Find(Atom->Name, index)) {
    TAtom *old = FItems[static_cast<size_t>(index)];
    if (old == Atom) return;
    FItems[static_cast<size_t>(index)] = Atom;
    delete old;
  } else {
    FItems.insert(FItems.begin() + index, Atom);
  }
  Atom->Owner = this;
}

void TVar_Col::Append(TAtom *Atom) {
  if (!Atom) return;
  FItems.push_back(Atom);
  Atom->Owner = this;
}

TAtom *TVar_Col::Extract(int Index) {
  TAtom *atom = Items(Index);
  FItems.erase(FItems.begin() + Index);
  atom->Owner = nullptr;
  return atom;
}

namespace {

// Head is the part before the first "." when that "." is not the first character, else all of
// the path; Rest is what follows the first ".".
void SplitPath(const std::string &Path, std::string &Head, std::string &Rest, bool &HasDot) {
  const size_t dot = Path.find('.');
  HasDot = dot != std::string::npos;
  Head = HasDot && dot >= 1 ? Path.substr(0, dot) : Path;
  Rest = HasDot ? Path.substr(dot + 1) : std::string();
}

} // namespace

TAtom *TVar_Col::SetPath(const std::string &Path, int16_t Kind, const void *Source, TLispField *Field) {
  std::unique_ptr<TLispField> field(Field);
  // A list stored in a variable is a copy: no variable holds a list that holds it.
  std::unique_ptr<TParam> copy;
  if (!field && Source && (Kind == lkList || Kind == lkVarList)) {
    copy.reset(DeepCopy(TParam(Kind, Source)));
    Source = copy->Source();
  }
  TVar_Col *list = this;
  TAtom *top = nullptr;
  std::string path = Path;
  for (int level = 0;; ++level) {
    if (level > kMaxLispNesting) throw EListError("Lijst te diep genest");
    std::string head, rest;
    bool hasDot = false;
    SplitPath(path, head, rest, hasDot);
    int index = 0;
    const bool found = list->Find(head, index);
    TAtom *atom = found ? list->FItems[static_cast<size_t>(index)] : nullptr;
    if (found && hasDot && atom->Kind() == lkVarList && atom->Vars()) {
      if (!top) top = atom;
      list = atom->Vars();
      path = rest;
      continue;
    }
    if (!found && hasDot) {
      TAtom *made = TAtom::CreateList(head);
      list->FItems.insert(list->FItems.begin() + index, made);
      made->Owner = list;
      if (!top) top = made;
      list = made->Vars();
      path = rest;
      continue;
    }
    TAtom *made = nullptr;
    if (field) {
      field->Name = head;
      made = field.release();
    } else {
      made = new TAtom(head, Source, Kind);
    }
    made->Owner = list;
    if (found) {
      list->FItems[static_cast<size_t>(index)] = made;
      delete atom;
    } else {
      list->FItems.insert(list->FItems.begin() + index, made);
    }
    return top ? top : made;
  }
}

TParam *TVar_Col::GetPath(const std::string &Path) const {
  const TVar_Col *list = this;
  std::string path = Path;
  for (;;) {
    std::string head, rest;
    bool hasDot = false;
    SplitPath(path, head, rest, hasDot);
    int index = 0;
    if (!list->Find(head, index)) return nullptr;
    const TAtom *atom = list->FItems[static_cast<size_t>(index)];
    if (atom->Kind() != lkVarList) return new TParam(atom->Kind(), atom->Source());
    if (!hasDot || !atom->Vars()) return new TParam(lkVarList, atom->Source());
    list = atom->Vars();
    path = rest;
  }
}

TVar_Col *TVar_Col::GetPathList(const std::string &Path) const {
  const TVar_Col *list = this;
  std::string path = Path;
  for (;;) {
    std::string head, rest;
    bool hasDot = false;
    SplitPath(path, head, rest, hasDot);
    int index = 0;
    if (!list->Find(head, index)) return nullptr;
    const TAtom *atom = list->FItems[static_cast<size_t>(index)];
    if (atom->Kind() != lkVarList || !atom->Vars()) return nullptr;
    if (!hasDot) return atom->Vars();
    list = atom->Vars();
    path = rest;
  }
}

void TVar_Col::SetFromField(const std::string &Name, int16_t Kind, TField *Field) {
  if (!Field) return;
  TAtom *atom = nullptr;
  if (Kind == lkString || Kind == lcStringText) {
    const std::string text = Field->AsString();
    atom = new TAtom(Name, &text, lkString);
  } else if (Kind == lkNumber || Kind == lcNumberText) {
    const double d = Field->AsFloat();
    atom = new TAtom(Name, &d, lkNumber);
  } else if (Kind == lkBoolean || Kind == lcBooleanText) {
    const bool b = Field->AsBoolean();
    atom = new TAtom(Name, &b, lkBoolean);
  }
  Put(atom);
}

void TVar_Col::AddToTree(TLispTreeNodes &Nodes, void *Parent) const {
  for (const TAtom *a : FItems) a->AddToTree(Nodes, Parent);
}

bool TVar_Col::SameAs(const TVar_Col *Other) const {
  if (!Other || Other->Count() != Count()) return false;
  for (const TAtom *a : FItems) {
    int index = 0;
    if (!Other->Find(a->Name, index)) return false;
    const TAtom *b = Other->FItems[static_cast<size_t>(index)];
    if (b->Kind() != a->Kind()) return false;
    if (IsStringKind(a->Kind()) && a->Str() != b->Str()) return false;
    if (a->Kind() == lkNumber && !(std::fabs(a->Number() - b->Number()) <= EqualityTolerance())) return false;
    if (a->Kind() == lkBoolean && a->Bool() != b->Bool()) return false;
  }
  return true;
}

int TVar_Col::BufferSize() const {
  int size = 4;
  for (const TAtom *a : FItems) size += a->BufferSize();
  return size;
}

int TVar_Col::SaveToBuffer(TLispBufferPos &Position, bool Allocate) const {
  int result = -1;
  if (Allocate) {
    result = BufferSize();
    Position.Owned.assign(static_cast<size_t>(result), 0);
    Position.Data = Position.Owned.data();
    Position.Size = Position.Owned.size();
    Position.Pos = 0;
  }
  WriteRaw<int32_t>(Position, Count());
  for (const TAtom *a : FItems) a->SaveToBuffer(Position, dynamic_cast<const TLispField *>(a) ? 2 : 1);
  if (Allocate) Position.Pos = 0;
  return result;
}

bool TVar_Col::CreateFromBuffer(TLispBufferPos &Position) {
  int32_t count = 0;
  try {
    count = ReadRaw<int32_t>(Position);
  } catch (const EReadError &) {
    if (BufferDepth > 0) throw; // the item that holds this list reports it
    Host().Message("Error loading parameter nr : 0");
    return false;
  }
  std::string lastName;
  for (int32_t i = 0; i < count; ++i) {
    if (Position.Pos >= Position.Size) break; // nothing left to read
    const size_t start = Position.Pos;
    try {
      Need(Position, 2);
      int16_t itemKind = 0;
      std::memcpy(&itemKind, Position.Data + Position.Pos, 2);
      if (itemKind == 0) {
        std::string stack;
        for (const auto &n : LoadNameStack()) stack += n + "\n";
        Host().Message("Error loading list " + stack + " " + lastName);
        break;
      }
      if (itemKind != 1 && itemKind != 2) throw EReadError("Onbekend soort item");
      TAtom *atom = TAtom::CreateFromBuffer(Position);
      lastName = atom->Name;
      Append(atom);
    } catch (const ENestingTooDeep &) {
      if (BufferDepth > 0) throw; // handled where the outermost list is read
      Host().Message("Error loading parameter nr : " + IntToStr(i));
      break;
    } catch (const Exception &) {
      Host().Message("Error loading parameter nr : " + IntToStr(i));
      if (Position.Pos == start) break; // the item cannot be passed: the rest is unreadable
    }
  }
  Loading = 0;
  return true;
}

// ---------------------------------------------------------------- copies

namespace {

void CheckDepth(int Depth) {
  if (Depth > kMaxLispNesting) throw EListError("Lijst te diep genest");
}

} // namespace

TParam *DeepCopy(const TParam &Value, int Depth) {
  CheckDepth(Depth);
  if (Value.Kind() == lkList && Value.List()) {
    auto list = std::make_shared<TLispList>();
    for (const auto &e : *Value.List()) list->emplace_back(e ? DeepCopy(*e, Depth + 1) : nullptr);
    return new TParam(lkList, &list);
  }
  if (Value.Kind() == lkVarList && Value.Vars()) {
    auto vars = std::make_shared<TVar_Col>();
    for (int i = 0; i < Value.Vars()->Count(); ++i) vars->Append(Value.Vars()->Items(i)->Duplicate(Depth + 1));
    return new TParam(lkVarList, &vars);
  }
  return Value.Copy();
}

TAtom *TAtom::Duplicate(int Depth) const {
  std::unique_ptr<TParam> value(DeepCopy(*this, Depth));
  auto *atom = new TAtom();
  atom->Name = Name;
  atom->TakeValueOf(*value);
  if (atom->Vars()) atom->Vars()->OwnerAtom = atom;
  return atom;
}

TAtom *TLispField::Duplicate(int Depth) const {
  std::unique_ptr<TParam> value(DeepCopy(*this, Depth));
  auto *field = new TLispField();
  field->Name = Name;
  field->TakeValueOf(*value);
  if (field->Vars()) field->Vars()->OwnerAtom = field;
  field->Default1 = Default1;
  field->Default2 = Default2;
  field->Desc = Desc;
  field->Cleared = Cleared;
  field->ProjectId = ProjectId;
  field->Ref = Ref;
  field->Flag = Flag;
  field->Changed = Changed;
  return field;
}

// ---------------------------------------------------------------- conversions

void ValueToVariant(const TParam *Value, Variant &Out) {
  if (!Value) return;
  switch (Value->Kind()) {
  case lkVarList: {
    std::vector<Variant> elements;
    if (TVar_Col *list = Value->Vars())
      for (int i = 0; i < list->Count(); ++i) {
        Variant v;
        ValueToVariant(list->Items(i), v);
        elements.push_back(v);
      }
    Out = Variant(std::move(elements));
    break;
  }
  case lkString:
    Out = Variant(Value->Str());
    break;
  case lkNumber:
    Out = Variant(Value->Number());
    break;
  case lkBoolean:
    Out = Variant(Value->Bool());
    break;
  default:
    break;
  }
}

void SetValueFromText(TParam *Value, const std::string &Text) {
  if (!Value) return;
  if (Value->Kind() == lkString) {
    Value->SetString(Text);
  } else if (Value->Kind() == lkNumber) {
    double d = 0;
    if (ReadDecimal(Text, d)) Value->SetNumber(d);
  } else if (Value->Kind() == lkBoolean) {
    const std::string upper = UpperCase(Text);
    Value->SetBool(upper == "TRUE" || upper == "T");
  }
}

} // namespace LispInterpeter
