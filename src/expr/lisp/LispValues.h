#pragma once
// The typed values of the Lisp interpreter: TParam (a value of one kind), TAtom (a named value),
// TLispField (a named value edited through a selection form) and TVar_Col (a sorted list of
// atoms that is a scope, a nested record and a value of its own), with every external form a
// value has: text, one-line Lisp text, XML, HTML, tree, variant and the binary buffer form.
//
// Ownership: a list, variable list, dataset or owned object held by a value is shared by every
// value that refers to it and released with the last one, so a copy handed to a keyword never
// leaves a variable with a released object behind. Atoms belong to the TVar_Col that holds them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"

class TDataSet;
class TField;

// The interpreter's own names (its value class TParam is not the query parameter of the
// database layer).
namespace LispInterpeter {

class TParam;
class TAtom;
class TLispField;
class TVar_Col;

// Kind codes, stored as they are in the buffer form.
constexpr int16_t lkVoid = 0;
constexpr int16_t lkBoolean = -11;
constexpr int16_t lkNumber = -12;
constexpr int16_t lkString = -13;
constexpr int16_t lkList = -14;
constexpr int16_t lkString15 = -15;
constexpr int16_t lkString16 = -16;
constexpr int16_t lkString17 = -17;
constexpr int16_t lkEmptyCell = -20;
constexpr int16_t lkObject = -21;
constexpr int16_t lkTriple = -25;
constexpr int16_t lkArguments = -30;
constexpr int16_t lkRaw66 = -66;
constexpr int16_t lkRaw67 = -67;
constexpr int16_t lkOutput = -300;
constexpr int16_t lkString400 = -400;
constexpr int16_t lkVarList = -500;
constexpr int16_t lkDataSet = -600;
constexpr int16_t lkForm = -700;
// Construction codes: the source is given as text (or a list or buffer position).
constexpr int16_t lcBooleanText = -1;
constexpr int16_t lcNumberText = -2;
constexpr int16_t lcStringText = -3;
constexpr int16_t lcListRef = -4;
constexpr int16_t lcTripleText = -5;
constexpr int16_t lcBuffer = -33;

// The elements of a list value (kind -14).
using TLispList = std::vector<std::unique_ptr<TParam>>;
using TLispListRef = std::shared_ptr<TLispList>;
using TVarColRef = std::shared_ptr<TVar_Col>;
using TObjectRef = std::shared_ptr<TObject>;
using TDataSetRef = std::shared_ptr<TDataSet>;
using TTriple = std::array<double, 3>;

// A memo-like target of printed lines (kind -300).
class TLispOutput {
public:
  virtual ~TLispOutput() = default;
  virtual void AddLine(const std::string &Text) = 0;
};

// The tree a value is shown in: AddChild adds a node with the text under Parent (nullptr: at
// the top) and returns the new node.
class TLispTreeNodes {
public:
  virtual ~TLispTreeNodes() = default;
  virtual void *AddChild(void *Parent, const std::string &Text) = 0;
};

// A read or write position in a binary buffer.
struct TLispBufferPos {
  uint8_t *Data = nullptr; // start of the buffer
  size_t Size = 0;         // its length
  size_t Pos = 0;          // the position
  std::vector<uint8_t> Owned; // the buffer SaveToBuffer allocated
};

// The string kinds: -13 and -15 to -17 (stored and compared alike).
inline bool IsStringKind(int16_t k) { return k == lkString || (k <= lkString15 && k >= lkString17); }

class TParam : public TPersistent {
  TL_CLASS(TParam, TPersistent)
public:
  // Source points at the value in the form the kind needs: a std::string for the string kinds
  // and the text codes, a double for -12, a bool for -11, a shared reference for -14, -4, -21,
  // -500 and -600, a pointer variable for -300 and -700, the pointer itself for -30, -66 and
  // -67, a TTriple for -25, a TLispBufferPos for -33. Any other code makes a value without storage.
  TParam(int16_t Kind, const void *Source);
  // A value without kind or value.
  TParam() = default;
  ~TParam() override;

  // Called with the value just before it is destroyed.
  std::function<void(TParam *)> OnDestroy;

  int16_t Kind() const { return FKind; }
  bool HasCell() const { return FHasCell; }
  virtual std::string AsText() const;
  virtual std::string DisplayText() const { return AsText(); }
  virtual std::string KindName() const;
  virtual std::string AsXml() const;
  // Destructors that release nothing others still hold (shared references are only let go).
  void DestroyCell() { delete this; }
  void DestroyKeepValue() { delete this; }

  bool Bool() const { return FBool; }
  double Number() const { return FNumber; }
  const std::string &Str() const { return FString; }
  const TTriple &Triple() const { return FTriple; }
  TLispList *List() const { return FList.get(); }
  const TLispListRef &ListRef() const { return FList; }
  TVar_Col *Vars() const { return FVars.get(); }
  const TVarColRef &VarsRef() const { return FVars; }
  TObject *Object() const { return FObject.get(); }
  TDataSet *DataSet() const { return FDataSet.get(); }
  const TDataSetRef &DataSetRef() const { return FDataSet; }
  void *Raw() const { return FRaw; }
  TLispOutput *Output() const { return FKind == lkOutput ? static_cast<TLispOutput *>(FRaw) : nullptr; }

  // What the constructor takes to make a value of the same kind sharing the same storage.
  const void *Source() const;
  // A new value of the same kind with a copy of the value.
  TParam *Copy() const { return new TParam(FKind, Source()); }

  // Direct changes, used by the keywords and SetValueFromText.
  void SetString(const std::string &Text);
  void SetNumber(double Value) { FNumber = Value; }
  void SetBool(bool Value) { FBool = Value; }
  // Takes kind and value of another value (which is left empty).
  void TakeValueOf(TParam &Other);
  // Replaces kind and value as the constructor makes them.
  void SetValue(int16_t Kind, const void *Source) {
    Release();
    Assign(Kind, Source);
  }

protected:
  void Assign(int16_t Kind, const void *Source);
  void Release();

  int16_t FKind = lkVoid;
  bool FHasCell = false;
  bool FBool = false;
  double FNumber = 0;
  std::string FString;
  TTriple FTriple{0, 0, 0};
  TLispListRef FList;
  TVarColRef FVars;
  TObjectRef FObject;
  TDataSetRef FDataSet;
  void *FRaw = nullptr;
};

class TAtom : public TParam {
  TL_CLASS(TAtom, TParam)
public:
  TAtom(const std::string &Name, const void *Source, int16_t Kind);
  TAtom() = default;
  ~TAtom() override;

  TVar_Col *Owner = nullptr;
  std::string Name;

  // The kind and value of another value under Name; SourceValue is destroyed.
  static TAtom *CreateFrom(const std::string &Name, TParam *SourceValue);
  static TAtom *CreateEmpty() { return new TAtom(); }
  // Reads one item of the buffer form (an atom or a field); nullptr after a reported fault.
  static TAtom *CreateFromBuffer(TLispBufferPos &Position);
  // An atom of kind -500 holding a new empty variable list.
  static TAtom *CreateList(const std::string &Name);

  std::string KindName() const override;
  std::string AsXml() const override;
  virtual bool AddField(TAtom *Field);
  std::string ValueText() const { return AsText(); }
  // Writes the item; ItemKind 1 atom, 2 field.
  virtual void SaveToBuffer(TLispBufferPos &Position, int16_t ItemKind) const;
  virtual int BufferSize() const;
  virtual std::string LispText() const;
  virtual void SetText(const std::string &) {}
  virtual void AddToTree(TLispTreeNodes &Nodes, void *Parent) const;
  virtual std::string GetText() const { return {}; }
  virtual TAtom *Clone() const;
  // A copy of the atom (of its own class) whose lists and variable lists are copies too.
  virtual TAtom *Duplicate(int Depth = 0) const;
  virtual std::string HtmlRow() const;

protected:
  // Reads the atom part of an item after its item kind.
  bool ReadAtomPart(TLispBufferPos &Position);
  void WriteAtomPart(TLispBufferPos &Position, int16_t ItemKind) const;
};

class TLispField : public TAtom {
  TL_CLASS(TLispField, TAtom)
public:
  // The value is made from ValueText by the value kind of the selection registered under Ref.
  TLispField(const std::string &Name, uint8_t Flag, const std::string &Ref, const std::string &ValueText);
  TLispField() = default;

  // Called by a description picker with its query when it prepares its list.
  std::function<void(TLispField *, TDataSet *)> OnPrepareQuery;
  int32_t Default1 = 0, Default2 = 0;
  std::string Desc;
  uint8_t Cleared = 0;
  int32_t ProjectId = -1;
  std::string Ref;
  uint8_t Flag = 0;
  bool Changed = false;

  static TLispField *CreateList(const std::string &Name);
  static TLispField *CreateFieldFromBuffer(TLispBufferPos &Position);

  std::string AsXml() const override;
  bool AddField(TAtom *Field) override;
  void SaveToBuffer(TLispBufferPos &Position, int16_t ItemKind) const override;
  int BufferSize() const override;
  std::string LispText() const override;
  std::string HtmlRow() const override;
  std::string HtmlRowFull() const { return HtmlRow(); }
  TAtom *Duplicate(int Depth = 0) const override;
};

class TVar_Col : public TObject {
  TL_CLASS(TVar_Col, TObject)
public:
  TVar_Col() = default;
  ~TVar_Col() override;

  TAtom *OwnerAtom = nullptr;
  uint8_t Flag1 = 0;
  int32_t Word1 = 0;
  uint8_t Loading = 0;

  int Count() const { return static_cast<int>(FItems.size()); }
  TAtom *Items(int Index) const; // EListError outside the list
  void Clear();

  bool Find(const std::string &Name, int &Index) const;
  // Puts the atom under its name; an atom of that name is destroyed. The list takes the atom.
  void Put(TAtom *Atom);
  // Stores a value under a dotted path; with Field, that field itself is stored (the list takes it).
  virtual TAtom *SetPath(const std::string &Path, int16_t Kind, const void *Source, TLispField *Field = nullptr);
  // A new value holding a copy of the value at Path (caller owns it); for a variable list the
  // list itself (not owned by the caller, see GetPathList); nullptr when absent.
  TParam *GetPath(const std::string &Path) const;
  // The nested variable list at Path, or nullptr.
  TVar_Col *GetPathList(const std::string &Path) const;
  virtual void SetFromField(const std::string &Name, int16_t Kind, TField *Field);
  virtual void AddToTree(TLispTreeNodes &Nodes, void *Parent) const;
  virtual bool SameAs(const TVar_Col *Other) const;

  bool CreateFromBuffer(TLispBufferPos &Position);
  int BufferSize() const;
  // With Allocate a new buffer of the right size is made into Position first.
  int SaveToBuffer(TLispBufferPos &Position, bool Allocate) const;

  // Appends without sorting (the buffer form keeps the stored order).
  void Append(TAtom *Atom);
  // Takes the atom out of the list without destroying it.
  TAtom *Extract(int Index);

private:
  std::vector<TAtom *> FItems;
};

// How deep lists and variable lists may nest inside one another in a variable.
constexpr int kMaxLispNesting = 100;

// A value of the same kind whose list or variable list is a copy of the original, so that a
// variable never holds a list it is itself part of (EListError beyond kMaxLispNesting levels).
TParam *DeepCopy(const TParam &Value, int Depth = 0);

// The variant of a value; other kinds leave Value unchanged.
void ValueToVariant(const TParam *Value, Variant &Out);
// Replaces a string, number or boolean value from a text.
void SetValueFromText(TParam *Value, const std::string &Text);

// What the interpreter needs of the program around it: the status window, an information box,
// the value kinds of the registered selections and a line of input. The program installs the
// windows' host at start-up; without one the lines and messages are kept in memory.
class TLispHost {
public:
  virtual ~TLispHost() = default;
  virtual void StatusLine(const std::string &Text) = 0;
  virtual void Message(const std::string &Text) = 0;
  // The value kind of the selection registered under Ref; false when none is.
  virtual bool SelectionValueKind(const std::string &Ref, int &ValueKind) = 0;
  virtual std::string ReadLine() = 0;
};

// The host in use (the in-memory one until another is installed).
TLispHost &Host();
// Installs a host (nullptr: the in-memory one again); the caller keeps ownership.
void SetHost(TLispHost *Host);

// The in-memory host: status lines and messages are collected, no selection is known.
class TMemoryLispHost : public TLispHost {
public:
  void StatusLine(const std::string &Text) override { StatusLines.push_back(Text); }
  void Message(const std::string &Text) override { Messages.push_back(Text); }
  bool SelectionValueKind(const std::string &Ref, int &ValueKind) override;
  std::string ReadLine() override;
  std::vector<std::string> StatusLines, Messages;
  // Selections known to this host: key and value kind.
  std::vector<std::pair<std::string, int>> Selections;
  std::vector<std::string> Input;
};

// The text read as a decimal number with "." as the decimal separator; false when it is none.
bool ReadDecimal(const std::string &Text, double &Value);
// A number in the "%W.Df" form with "." as the decimal separator.
std::string FixedText(double Value, int Width, int Decimals);
} // namespace LispInterpeter
