#include "docSerializeTestTypes.h"

#include "core/objects/docSerializeBase.h"

TL_IMPLEMENT_CREATABLE(TSnAllKinds, TdocItem)
TL_IMPLEMENT_CREATABLE(TSnNode, TdocItem)
TL_IMPLEMENT_CREATABLE(TSnExpr, TdocItem)
TL_IMPLEMENT_CREATABLE(TSnValue, TdocItem)

TL_PUBLISHED(TSnValue) { P.Integer("Value", &TSnValue::Value, &TSnValue::SetValue); }

TL_PUBLISHED(TSnExpr) {
  P.String("Name", &TSnExpr::Name, &TSnExpr::SetName);
  P.String("Expression", &TSnExpr::Expression, &TSnExpr::SetExpression);
}

TL_PUBLISHED(TSnAllKinds) {
  P.String("Text", &TSnAllKinds::Text, &TSnAllKinds::SetText);
  P.String("Wide", &TSnAllKinds::Wide, &TSnAllKinds::SetWide).TypeName = "WideString";
  P.Char("Letter", &TSnAllKinds::Letter, &TSnAllKinds::SetLetter);
  P.Boolean("Flag", &TSnAllKinds::Flag, &TSnAllKinds::SetFlag);
  P.Enum("Colour", &TSnAllKinds::Colour, &TSnAllKinds::SetColour, {"clRed", "clGreen", "clBlue"}, "TSnColour");
  P.Integer("Count", &TSnAllKinds::Count, &TSnAllKinds::SetCount);
  P.Int64("Big", &TSnAllKinds::Big, &TSnAllKinds::SetBig);
  P.Float("Amount", &TSnAllKinds::Amount, &TSnAllKinds::SetAmount);
  P.Object<TSnAllKinds>("Child", &TSnAllKinds::Child, &TSnAllKinds::SetChild);
}

TL_PUBLISHED(TSnNode) {
  P.String("Caption", &TSnNode::Caption, &TSnNode::SetCaption);
  P.Integer("Number", &TSnNode::Number, &TSnNode::SetNumber);
  P.Object<TdocItem>("Link", &TSnNode::Link, &TSnNode::SetLink);
}

void RegisterSerializeTestClasses() {
  GetObjectRegistry()->RegisterClass(TSnAllKinds::StaticClass());
  GetObjectRegistry()->RegisterClass(TSnNode::StaticClass());
  GetObjectRegistry()->RegisterClass(TSnExpr::StaticClass());
  GetObjectRegistry()->RegisterClass(TSnValue::StaticClass());
}

namespace {
const bool kRegistered = (RegisterSerializeTestClasses(), true);
}
