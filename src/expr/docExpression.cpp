#include "expr/docExpression.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "expr/docExpressionParser.h"
#include "expr/docExpressionScanner.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TdocExpressionReferenceItem, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocExpressionState, TdocItem)
TL_IMPLEMENT_CREATABLE(TdocExpression, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TdocExpressionTree, TdocTreeSet)
TL_IMPLEMENT_CLASS(TdocExpressionEvaluator, TObject)

// A serialized expression is exactly its name and its text.
TL_PUBLISHED(TdocExpression) {
  P.String("Name", &TdocExpression::Name, &TdocExpression::SetName);
  P.String("ExpressionText", &TdocExpression::ExpressionText, &TdocExpression::SetExpressionText);
}

TL_PUBLISHED(TdocExpressionReferenceItem) {
  P.Object<TdocExpression>("Expression", &TdocExpressionReferenceItem::Expression);
}

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The nodes of a subtree, the item first, level by level.
std::vector<TdocTreeItem *> SubtreeNodes(TdocTreeItem *item) {
  std::vector<TdocTreeItem *> nodes;
  auto it = item->GetItemIterator(toBreadthFirst);
  while (it->HasNext()) nodes.push_back(it->NextNode());
  return nodes;
}

// Every state by its context, so that a tree that goes can take all the states of its name
// space with it.
std::mutex StatesLock;
std::unordered_multimap<const TdocTreeItem *, TdocExpressionState *> &StatesByContext() {
  static auto *states = new std::unordered_multimap<const TdocTreeItem *, TdocExpressionState *>();
  return *states;
}

std::unordered_map<const TdocTreeItem *, std::shared_ptr<TdocExpressionNameSpace>> &NameSpaces() {
  static auto *spaces = new std::unordered_map<const TdocTreeItem *, std::shared_ptr<TdocExpressionNameSpace>>();
  return *spaces;
}

std::shared_ptr<TdocExpressionNameSpace> RegisterState(const TdocTreeItem *context, TdocExpressionState *state) {
  std::lock_guard<std::mutex> lock(StatesLock);
  StatesByContext().emplace(context, state);
  std::shared_ptr<TdocExpressionNameSpace> &space = NameSpaces()[context];
  if (!space) space = std::make_shared<TdocExpressionNameSpace>();
  ++space->States;
  return space;
}

void UnregisterState(const TdocTreeItem *context, TdocExpressionState *state) {
  std::lock_guard<std::mutex> lock(StatesLock);
  auto space = NameSpaces().find(context);
  if (space != NameSpaces().end() && --space->second->States == 0) NameSpaces().erase(space);
  auto range = StatesByContext().equal_range(context);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == state) {
      StatesByContext().erase(it);
      return;
    }
}

std::vector<TdocExpressionState *> StatesOf(const TdocTreeItem *context) {
  std::lock_guard<std::mutex> lock(StatesLock);
  std::vector<TdocExpressionState *> states;
  auto range = StatesByContext().equal_range(context);
  for (auto it = range.first; it != range.second; ++it) states.push_back(it->second);
  return states;
}

std::string EvaluatorExpressionName(TdocExpressionEvaluator *ev) {
  TdocExpression *e = ev ? ev->CurrentExpression() : nullptr;
  return e ? e->Name() : std::string();
}

} // namespace

// ---------------------------------------------------------------- state

TdocExpressionState::TdocExpressionState(TdocExpression *Expression, TdocTreeItem *Context)
    : FContext(Context), FExpression(Expression), FName(Expression->Name()),
      FReferences(std::make_unique<TdocNameOrderedSet>()), FDependents(std::make_unique<TdocNameOrderedSet>()) {
  FNameSpace = RegisterState(FContext, this);
  FGeneration = FNameSpace->Generation;
}

TdocExpressionState::~TdocExpressionState() {
  UnregisterState(FContext, this);
  FRoot.reset();
  LeaveReferences();
  // Every state that refers to this one loses its link and is reset, so that it resolves its
  // names again next time.
  for (TObject *item : FDependents->Snapshot()) {
    TdocExpressionState *dependent = LinkedState(item);
    if (!dependent || dependent == this || dependent->FGoing) continue;
    if (DropLink(dependent->FReferences.get(), this)) {
      dependent->Reset();
      dependent->FParsedOK = false;
      dependent->FChecked = true;
    }
  }
  FDependents->Clear();
}

bool TdocExpressionState::IsEqual(TObject *item) {
  auto *other = dynamic_cast<TdocExpressionState *>(item);
  return other && other->FContext == FContext && other->FExpression->Name() == FExpression->Name();
}

TdocExpressionState *TdocExpressionState::LinkedState(TObject *Item) const {
  auto *link = static_cast<TdocExpressionReferenceItem *>(Item);
  return link->Expression() ? link->Expression()->FindState(FContext) : nullptr;
}

bool TdocExpressionState::DropLink(TdocNameOrderedSet *Set, TdocExpressionState *State) {
  for (TObject *item : Set->Snapshot()) {
    auto *link = static_cast<TdocExpressionReferenceItem *>(item);
    if (link->Expression() == State->FExpression) return Set->Remove(item);
  }
  return false;
}

void TdocExpressionState::RenameLink(TdocNameOrderedSet *Set, TdocExpressionState *State, const std::string &NewName) {
  if (DropLink(Set, State)) Set->Add(new TdocExpressionReferenceItem(NewName, State->FExpression));
}

void TdocExpressionState::SetName(const std::string &Name) {
  if (Name == FName) return;
  for (TObject *item : FReferences->Snapshot())
    if (TdocExpressionState *s = LinkedState(item); s && s != this) RenameLink(s->FDependents.get(), this, Name);
  for (TObject *item : FDependents->Snapshot())
    if (TdocExpressionState *s = LinkedState(item); s && s != this) RenameLink(s->FReferences.get(), this, Name);
  if (FReferences->FindByName(FName) && LinkedState(FReferences->FindByName(FName)) == this)
    RenameLink(FReferences.get(), this, Name);
  if (FDependents->FindByName(FName) && LinkedState(FDependents->FindByName(FName)) == this)
    RenameLink(FDependents.get(), this, Name);
  FName = Name;
}

void TdocExpressionState::LeaveReferences() {
  for (TObject *item : FReferences->Snapshot()) {
    TdocExpressionState *referenced = LinkedState(item);
    if (referenced && referenced != this && !referenced->FGoing) DropLink(referenced->FDependents.get(), this);
  }
  FReferences->Clear();
}

void TdocExpressionState::DropLinksToGoing() {
  for (TdocNameOrderedSet *set : {FReferences.get(), FDependents.get()})
    for (TObject *item : set->Snapshot()) {
      TdocExpressionState *linked = LinkedState(item);
      if (!linked || linked->FGoing) set->Remove(item);
    }
}

void TdocExpressionState::AddReference(TdocExpressionState *State) {
  if (!FReferences->FindByName(State->FName))
    FReferences->Add(new TdocExpressionReferenceItem(State->FName, State->FExpression));
}

void TdocExpressionState::AddDependent(TdocExpressionState *State) {
  if (!FDependents->FindByName(State->FName))
    FDependents->Add(new TdocExpressionReferenceItem(State->FName, State->FExpression));
}

void TdocExpressionState::RemoveReference(const std::string &Name) {
  TObject *item = FReferences->FindByName(Name);
  if (!item) return;
  FReferences->Remove(item);
  Reset();
  FParsedOK = false;
  FChecked = true;
}

void TdocExpressionState::RemoveDependent(const std::string &Name) {
  if (TObject *item = FDependents->FindByName(Name)) FDependents->Remove(item);
}

void TdocExpressionState::Record(TdocExpressionEvaluator *Evaluator) {
  FRecordedMode = Evaluator->RoundingMode();
  FRecordedDecimals = Evaluator->Decimals();
}

void TdocExpressionState::Bind(TdocExpressionEvaluator *Evaluator) {
  if (FRoot && FBoundEvaluator != Evaluator) FRoot->Bind(Evaluator);
  FBoundEvaluator = Evaluator;
}

void TdocExpressionState::CatchUp() {
  if (!Behind()) return;
  FGeneration = FNameSpace->Generation;
  FStale = true;
  FCalculated = false;
  if (FRoot) FRoot->Invalidate();
}

TExpressionNode *TdocExpressionState::BoundRoot(TdocExpressionEvaluator *Evaluator) {
  CatchUp();
  if (FNeedsParse) Parse(Evaluator);
  Bind(Evaluator);
  return FRoot.get();
}

void TdocExpressionState::Parse(TdocExpressionEvaluator *Evaluator) {
  FParsedOK = false;
  FRoot.reset();
  LeaveReferences();
  FExpression->FCurrentState = this;
  // Numbers in expression texts use "." whatever the user's settings; the number nodes
  // convert with their own settings, so the program-wide separator is left alone.
  FRoot = ExpressionParser().Parse(Evaluator, FExpression);
  FBoundEvaluator = Evaluator;
  FNeedsParse = false;
  for (TObject *item : FReferences->Snapshot()) {
    auto *link = static_cast<TdocExpressionReferenceItem *>(item);
    if (link->Expression() && Evaluator) link->Expression()->SelectContext(FContext)->Record(Evaluator);
  }
  FParsedOK = true;
}

double TdocExpressionState::Evaluate(TdocExpressionEvaluator *Evaluator) {
  tl::IExpressionMessageSink *sink = Evaluator->Sink();
  if (FEvaluating) {
    std::string text = PostExpressionMessage(sink, 992029, ClassName(), "Evaluate", {FName});
    throw ECircularReference(text);
  }
  auto evaluating = tl::SetForScope(FEvaluating, true);
  CatchUp();
  int code = 1;
  const bool settingsChanged =
      FRecordedDecimals != Evaluator->Decimals() || FRecordedMode != Evaluator->RoundingMode();
  if (settingsChanged) FStale = true;
  if (FNeedsParse || FStale) {
    FCalculated = true;
    FChecked = true;
    try {
      if (FNeedsParse)
        Parse(Evaluator);
      else {
        Bind(Evaluator);
        if (settingsChanged) FRoot->InvalidateValue();
      }
      Record(Evaluator);
      try {
        FCachedValue = FRoot->GetValue();
      } catch (const EInvalidExpressionReference &) {
        // A reference added later is then found on the next evaluation.
        ResetParse();
        throw;
      }
      FStale = false;
    } catch (EInvalidOperandType &e) {
      std::string text = PostExpressionMessage(sink, 992020, ClassName(), "Evaluate",
                                               {e.OperatorText, e.ExpectedType, e.OperandText, e.OperandType, FName});
      e.SetMessage(text);
      throw;
    }
  } else {
    code = 2;
    Bind(Evaluator);
  }
  double result = ApplyRounding(Evaluator->Decimals(), Evaluator->RoundingMode(), FCachedValue);
  // The traces cost a formatted text each; they are made only for someone who listens.
  if (sink)
    PostExpressionMessage(sink, code, ClassName(), "Evaluate",
                          {EvaluatorExpressionName(Evaluator) + " " + FName, result, TypeName(FRoot->GetType())});
  return result;
}

TExpressionType TdocExpressionState::GetType(TdocExpressionEvaluator *Evaluator) {
  TExpressionNode *root = BoundRoot(Evaluator);
  return root ? root->GetType() : TUnknown;
}

bool TdocExpressionState::Validate(TdocExpressionEvaluator *Evaluator) {
  CatchUp();
  FChecked = true;
  if (FNeedsParse) {
    try {
      Parse(Evaluator);
    } catch (const std::exception &) {
      // The parser has posted its message to the evaluator's sink.
    }
  }
  if (!FParsedOK) InvalidateDependents();
  return FParsedOK;
}

void TdocExpressionState::ResetParse() {
  FCalculated = false;
  FParsedOK = false;
  FNeedsParse = true;
  FRoot.reset();
}

namespace {

// One wave of invalidation visits each state once, however many ways lead to it through
// the dependents: without it, a tree where many formulas share their inputs is invalidated
// along every path.
thread_local uint64_t InvalidationWave = 0;
thread_local int InvalidationDepth = 0;
// The states the current wave reached, and all waves on this thread.
thread_local int InvalidationWaveSize = 0;
thread_local uint64_t InvalidationVisitCount = 0;

// The outermost invalidation starts a new wave; nested ones belong to it.
[[nodiscard]] auto EnterWave() {
  if (InvalidationDepth++ == 0) {
    ++InvalidationWave;
    InvalidationWaveSize = 0;
  }
  return tl::ScopeExit([] { --InvalidationDepth; });
}

} // namespace

// A state that most of its context depended on last time does not visit its dependents one
// by one: the context moves on to a new generation and each of its states recomputes when it
// is next asked, as after a change of decimals. Visiting costs more than it saves there.
void TdocExpressionState::Invalidate() {
  if (FInvalidating) return;
  const bool origin = InvalidationDepth == 0;
  auto wave = EnterWave();
  if (FInvalidatedWave == InvalidationWave) return;
  FInvalidatedWave = InvalidationWave;
  ++InvalidationWaveSize;
  ++InvalidationVisitCount;
  auto invalidating = tl::SetForScope(FInvalidating, true);
  FStale = true;
  FCalculated = false;
  if (origin && 2 * FLastWaveSize > FNameSpace->States) {
    ++FNameSpace->Generation;
  } else {
    InvalidateDependents();
    if (origin) FLastWaveSize = InvalidationWaveSize;
  }
  FGeneration = FNameSpace->Generation;
  if (FRoot) FRoot->Invalidate();
}

uint64_t TdocExpressionState::InvalidationVisits() { return InvalidationVisitCount; }

void TdocExpressionState::InvalidateDependents() {
  for (TObject *item : FDependents->Snapshot())
    if (TdocExpressionState *dependent = LinkedState(item)) dependent->Invalidate();
}

void TdocExpressionState::Reset() {
  ResetParse();
  Invalidate();
}

// ---------------------------------------------------------------- expression

TdocExpression::~TdocExpression() {
  // One by one, so that a state that is going is no longer found by the others' clean-up.
  while (!FStates.empty()) {
    std::unique_ptr<TdocExpressionState> state = std::move(FStates.back());
    FStates.pop_back();
    if (FCurrentState == state.get()) FCurrentState = nullptr;
  }
}

void TdocExpression::SetName(const std::string &Value) {
  if (Value == FName) return;
  FName = Value;
  for (auto &s : FStates) s->Reset();
}

void TdocExpression::SetExpressionText(const std::string &Value) {
  if (Value == FExpressionText) return;
  FExpressionText = Value;
  for (auto &s : FStates) {
    s->Reset();
    s->FChecked = false;
  }
}

TdocExpressionState *TdocExpression::FindState(const TdocTreeItem *Context) const {
  if (FCurrentState && FCurrentState->Context() == Context) return FCurrentState;
  for (auto &s : FStates)
    if (s->Context() == Context) return s.get();
  return nullptr;
}

TdocExpressionState *TdocExpression::SelectContext(TdocTreeItem *Context) {
  TdocExpressionState *state = FindState(Context);
  if (!state) {
    FStates.push_back(std::make_unique<TdocExpressionState>(this, Context));
    state = FStates.back().get();
  }
  FCurrentState = state;
  return state;
}

double TdocExpression::GetValue(TdocExpressionEvaluator *Evaluator) {
  return SelectContext(Evaluator->Context())->Evaluate(Evaluator);
}

TExpressionType TdocExpression::GetType(TdocExpressionEvaluator *Evaluator) {
  return SelectContext(Evaluator->Context())->GetType(Evaluator);
}

bool TdocExpression::Validate(TdocExpressionEvaluator *Evaluator) {
  return SelectContext(Evaluator->Context())->Validate(Evaluator);
}

bool TdocExpression::IsCalculated(const TdocTreeItem *Context) const {
  TdocExpressionState *s = FindState(Context);
  return s && s->Calculated();
}

bool TdocExpression::IsChecked(const TdocTreeItem *Context) const {
  TdocExpressionState *s = FindState(Context);
  return s && s->Checked();
}

bool TdocExpression::RemoveState(const TdocTreeItem *Context) {
  TdocExpressionState *state = FindState(Context);
  if (!state) return false;
  state->InvalidateDependents();
  auto it = std::find_if(FStates.begin(), FStates.end(), [&](auto &s) { return s.get() == state; });
  std::unique_ptr<TdocExpressionState> owned = std::move(*it);
  FStates.erase(it);
  if (FCurrentState == state) FCurrentState = nullptr;
  owned.reset();
  return true;
}

bool TdocExpression::IsValidName(std::string_view Name) {
  if (Name.empty()) return false;
  if (ExpressionScanner().IsKeyword(Name)) return false;
  if (StartsText(TemporaryItemName(), Name)) return false;
  if (!IsNameStart(Name[0])) return false;
  return std::all_of(Name.begin() + 1, Name.end(), IsNameChar);
}

// A name that loses its first character and still does not start well is cleaned once more
// from the front, so that the result is always a valid name.
std::string TdocExpression::MakeValidName(std::string_view Name) {
  if (Name.empty()) return "__no_name";
  if (ExpressionScanner().IsKeyword(Name) || StartsText(TemporaryItemName(), Name)) return "_" + std::string(Name);
  std::string rest;
  for (char c : Name)
    if (IsNameChar(c)) rest += c;
  if (rest.empty()) return "__no_name";
  if (!IsNameStart(rest[0]) || ExpressionScanner().IsKeyword(rest) || StartsText(TemporaryItemName(), rest))
    rest = "_" + rest;
  return rest;
}

// ---------------------------------------------------------------- tree

TdocExpressionTree::TdocExpressionTree(const std::string &Name, TdocExpression *Expression)
    : TdocTreeSet(Name, Expression) {
  if (Expression) Expression->SelectContext(this)->SetName(Name);
}

TdocExpressionTree::TdocExpressionTree(const std::string &Name, const std::string &ExpressionName,
                                       const std::string &ExpressionText)
    : TdocExpressionTree(Name, new TdocExpression(ExpressionName, ExpressionText)) {}

// The states go before the nodes. Links among them are dropped at once rather than one
// removal at a time, each resetting what depends on it: that made freeing a large tree
// quadratic. States outside the tree that refer into it are reset as usual.
TdocExpressionTree::~TdocExpressionTree() {
  std::vector<TdocExpressionState *> going = StatesOf(this);
  for (TdocExpressionState *s : going) s->FGoing = true;
  for (TdocExpressionState *s : going) s->DropLinksToGoing();
  for (TdocExpressionState *s : going) s->Expression()->RemoveState(this);
}

bool TdocExpressionTree::AddAt(TdocTreeItem *Target, const std::string &Name, TdocExpression *Expression) {
  if (!Target || !Expression || Target->FindChild(Name)) return false;
  if (!Target->AddChild(Name, Expression)) return false;
  Expression->SelectContext(this)->SetName(Target->GetPath() + "." + Name);
  return true;
}

bool TdocExpressionTree::AddExpression(const std::string &Name, const std::string &Text) {
  if (FindChild(Name)) return false;
  return AddAt(this, Name, new TdocExpression(Name, Text));
}

bool TdocExpressionTree::AddExpressionObject(TdocExpression *Expression) {
  return Expression && AddAt(this, Expression->Name(), Expression);
}

bool TdocExpressionTree::AddExpressionAt(const std::string &RelativePath, const std::string &Name,
                                         const std::string &Text) {
  TdocTreeItem *target = FindChild(RelativePath);
  if (!target || target->FindChild(Name)) return false;
  return AddAt(target, Name, new TdocExpression(Name, Text));
}

bool TdocExpressionTree::AddExpressionObjectAt(const std::string &RelativePath, TdocExpression *Expression) {
  if (!Expression) return AddChild(RelativePath, nullptr);
  return AddAt(FindChild(RelativePath), Expression->Name(), Expression);
}

bool TdocExpressionTree::AddExpressionAtPath(const std::string &Path, const std::string &Name,
                                             const std::string &Text) {
  TdocTreeItem *target = FindItem(Path);
  if (!target || target->FindChild(Name)) return false;
  return AddAt(target, Name, new TdocExpression(Name, Text));
}

bool TdocExpressionTree::AddExpressionObjectAtPath(const std::string &Path, TdocExpression *Expression) {
  return Expression && AddAt(FindItem(Path), Expression->Name(), Expression);
}

bool TdocExpressionTree::CopyNodeToPath(const std::string &Path, const std::string &Name, TObject *Source) {
  if (!Source) return AddChildAtPath(Path, Name, nullptr);
  auto *e = dynamic_cast<TdocExpression *>(Source);
  if (!e) throw EInvalidCast("Invalid class typecast");
  return AddExpressionAtPath(Path, e->Name(), e->ExpressionText());
}

bool TdocExpressionTree::ReplaceExpression(const std::string &Path, TdocExpression *Expression) {
  TdocTreeItem *item = FindItem(Path);
  if (!item) return false;
  if (auto *old = dynamic_cast<TdocExpression *>(item->Data())) old->RemoveState(this);
  item->SetData(Expression);
  if (Expression) Expression->SelectContext(this)->SetName(Path);
  return true;
}

bool TdocExpressionTree::RemoveNode(TdocTreeItem *Item) {
  // The root never goes, and a node of another tree would name a different node here.
  if (!Item || Item == this || Item->TreeSet() != this) return false;
  for (TdocTreeItem *node : SubtreeNodes(Item))
    if (auto *e = dynamic_cast<TdocExpression *>(node->Data())) e->RemoveState(this);
  return TdocTreeItem::RemoveAtRelativePath(Item->GetRelativePath());
}

bool TdocExpressionTree::RemoveAtRelativePath(const std::string &RelativePath) { return RemoveNode(FindChild(RelativePath)); }

bool TdocExpressionTree::RemoveAtPath(const std::string &Path) { return RemoveNode(FindItem(Path)); }

bool TdocExpressionTree::InsertCopyAtPath(const std::string &Path, TdocTreeItem *Source, bool IncludeRoot,
                                          bool NoRaise) {
  if (!Source || !FindItem(Path)) return false;
  bool failed = false;
  std::string base = Path;
  if (IncludeRoot) {
    failed = !CopyNodeToPath(Path, Source->Name(), Source->Data());
    base = Path + "." + Source->Name();
  }
  const std::string sourcePath = Source->GetPath();
  for (TdocTreeItem *item : SubtreeNodes(Source)) {
    if (item == Source) continue;
    if (failed) break;
    std::string parentPath = item->Parent()->GetPath();
    std::string destination = base;
    if (parentPath.size() > sourcePath.size()) destination += parentPath.substr(sourcePath.size());
    failed = !CopyNodeToPath(destination, item->Name(), item->Data());
  }
  if (failed && !NoRaise) throw EDuplicateTreeItem("Duplicate elements found during tree insertion");
  return !failed;
}

bool TdocExpressionTree::InsertCopyAtRelativePath(const std::string &RelativePath, TdocTreeItem *Source,
                                                  bool IncludeRoot, bool NoRaise) {
  return InsertCopyAtPath(Name() + "." + RelativePath, Source, IncludeRoot, NoRaise);
}

bool TdocExpressionTree::InsertCopy(TdocTreeItem *Source, bool IncludeRoot, bool NoRaise) {
  return InsertCopyAtPath(Name(), Source, IncludeRoot, NoRaise);
}

void TdocExpressionTree::AttachStates() {
  for (TObject *node : CollectNodes(toBreadthFirst)) {
    auto *item = static_cast<TdocTreeItem *>(node);
    if (auto *e = dynamic_cast<TdocExpression *>(item->Data())) e->SelectContext(this)->SetName(item->GetPath());
  }
}

namespace {

void WriteObjectField(TdocSerializationWriter *writer, const std::string &name, TObject *object) {
  if (auto *uniform = dynamic_cast<TdocUniformSerializationWriter *>(writer))
    uniform->WriteObjectProperty(name, object);
  else
    writer->WriteObject(name, object);
}

TObject *ReadObjectField(TdocSerializationReader *reader, const std::string &name) {
  if (auto *uniform = dynamic_cast<TdocUniformSerializationReader *>(reader)) return uniform->ReadObjectProperty(name);
  return reader->ReadObject(name);
}

// The tree and parent of a node point back into the graph being read and hold nothing.
TObject *ReadLinkField(TdocSerializationReader *reader, const std::string &name) {
  if (auto *uniform = dynamic_cast<TdocUniformSerializationReader *>(reader)) return uniform->ReadLinkProperty(name);
  return reader->ReadObject(name);
}

template <class T> T *Expect(TObject *object) {
  if (!object) return nullptr;
  auto *t = dynamic_cast<T *>(object);
  if (!t) throw EInvalidCast("Invalid class typecast");
  return t;
}

} // namespace

void TdocExpressionTree::WriteTo(TdocSerializationWriter *Writer) {
  Writer->WriteStringProperty("Name", Name());
  WriteObjectField(Writer, "Object", Data());
  WriteObjectField(Writer, "Tree", TreeSet());
  WriteObjectField(Writer, "Parent", Parent());
  WriteObjectField(Writer, "Children", Children());
}

void TdocExpressionTree::ReadFrom(TdocSerializationReader *Reader) {
  // Made holding itself, the tree needs no further reference while it is read.
  FTreeSet = this;
  FName = Reader->ReadStringProperty("Name");
  SetData(ReadObjectField(Reader, "Object"));
  if (auto *tree = Expect<TdocTreeSet>(ReadLinkField(Reader, "Tree"))) FTreeSet = tree;
  FParent = Expect<TdocTreeItem>(ReadLinkField(Reader, "Parent"));
  TObject *read = ReadObjectField(Reader, "Children");
  auto *uniform = dynamic_cast<TdocUniformSerializationReader *>(Reader);
  auto drop = tl::ScopeExit([&] {
    if (uniform) uniform->DropUnheld(read);
  });
  auto *children = Expect<TdocNameOrderedSet>(read);
  drop.Dismiss();
  if (children && children != Children()) {
    // The root keeps its own child set: the children move over, the set read is dropped.
    FChildren->Clear();
    for (TObject *child : children->Snapshot()) FChildren->Add(child);
    if (uniform)
      if (TdocObjectReference *ref = uniform->References().FindByObject(children)) ref->Object = FChildren.get();
    TdocItem::FreeOrRelease(children);
  }
  AttachStates();
}

// ---------------------------------------------------------------- registration

namespace {

// Readers make expressions and trees by class name.
struct TExpressionClassRegistration {
  TExpressionClassRegistration() {
    GetObjectRegistry()->RegisterClass(TdocExpression::StaticClass());
    GetObjectRegistry()->RegisterClass(TdocExpressionTree::StaticClass());
  }
  ~TExpressionClassRegistration() {
    GetObjectRegistry()->UnregisterClass(TdocExpression::StaticClass());
    GetObjectRegistry()->UnregisterClass(TdocExpressionTree::StaticClass());
  }
} ExpressionClassRegistration;

} // namespace

// ---------------------------------------------------------------- evaluator

void TdocExpressionEvaluator::SetDecimals(int Value) {
  FDecimals = Value;
  SetResultDecimals(Value);
}

double TdocExpressionEvaluator::Evaluate(TdocExpression *Expression) {
  // The current expression is the subject of the messages for the length of one call.
  auto scope = tl::SetForScope(FCurrentExpression, Expression);
  return Expression->GetValue(this);
}

TExpressionType TdocExpressionEvaluator::GetExpressionType(TdocExpression *Expression) {
  // The current expression is the subject of the messages for the length of one call.
  auto scope = tl::SetForScope(FCurrentExpression, Expression);
  return Expression->GetType(this);
}

bool TdocExpressionEvaluator::Validate(TdocExpression *Expression) {
  // The current expression is the subject of the messages for the length of one call.
  auto scope = tl::SetForScope(FCurrentExpression, Expression);
  return Expression->Validate(this);
}

double ApplyRounding(int Decimals, uint8_t Mode, double Value) {
  switch (Mode) {
  case 1: return RoundHalfTo(Value, Decimals);
  case 2: return RoundUpTo(Value, Decimals);
  case 3: return RoundDownTo(Value, Decimals);
  default: return Value;
  }
}
