#include "expr/un_ItemSummarizer.h"

#include "expr/docExpression.h"

TL_IMPLEMENT_CREATABLE(TItemSummary, TdocNameOrderedItem)
TL_IMPLEMENT_CREATABLE(TItemSummarizer, TdocNameOrderedSet)

TL_PUBLISHED(TItemSummary) { P.Float("Value", &TItemSummary::Value, &TItemSummary::SetValue); }

TItemSummary *TItemSummarizer::Find(const std::string &Name) {
  return static_cast<TItemSummary *>(FindByName(Name));
}

TItemSummary *TItemSummarizer::FindOrCreate(const std::string &Name) {
  if (TItemSummary *s = Find(Name)) return s;
  auto *s = new TItemSummary(Name);
  Add(s);
  return s;
}

double TItemSummarizer::AddValue(const std::string &Name, double Value) { return FindOrCreate(Name)->Add(Value); }

double TItemSummarizer::GetValue(const std::string &Name) {
  TItemSummary *s = Find(Name);
  return s ? s->Value() : 0.0;
}

void TItemSummarizer::Reset(const std::string &Name) {
  if (TItemSummary *s = Find(Name)) s->Reset();
}

ITaxExprTreeItem *TEmployeeIntf::AsTaxExprTreeItem(TObject *Object) {
  auto *intf = dynamic_cast<ITaxExprTreeItem *>(Object);
  if (!intf) throw EIntfCastError("ITaxExprTreeItem interface not supported.");
  return intf;
}

TdocTreeItem *TEmployeeIntf::ExpressionTreeOf(TObject *Object) { return AsTaxExprTreeItem(Object)->GetExpressionTree(); }

void TEmployeeIntf::AddSummaryToTree(TdocTreeItem *Item, TItemSummary *Summary, const std::string &Name) {
  std::string path = Item->Name();
  std::string expressionName = Summary->Name();
  if (!Name.empty()) {
    path += "." + Summary->Name();
    expressionName = Name;
    if (!Item->HasData(Summary->Name())) Item->AddChild(Summary->Name(), nullptr);
  }
  // The payroll callers set the decimal separator to "." around these calls, so that the
  // constant parses.
  auto *expression = new TdocExpression(expressionName, FloatToStr(Summary->Value()));
  // When the name is taken the new node is freed, and the expression with it.
  Item->AddChildAtPath(path, expressionName, expression);
}
