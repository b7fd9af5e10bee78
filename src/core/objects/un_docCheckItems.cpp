#include "core/objects/un_docCheckItems.h"

TL_IMPLEMENT_CREATABLE(TdocCheckItem, TCollectionItem)
TL_IMPLEMENT_CLASS(TdocCheckItems, TCollection)

TL_PUBLISHED(TdocCheckItem) {
  P.String("Name", &TdocCheckItem::Name, &TdocCheckItem::SetName);
  P.String("DisplayName", &TdocCheckItem::DisplayName, &TdocCheckItem::SetDisplayName);
  P.Boolean("CanRepair", &TdocCheckItem::CanRepair, &TdocCheckItem::SetCanRepair);
  P.Boolean("DoCheck", &TdocCheckItem::DoCheck, &TdocCheckItem::SetDoCheck);
  P.Boolean("DoRepair", &TdocCheckItem::DoRepair, &TdocCheckItem::SetDoRepair);
}

std::string RtfReportLine(const std::string &text, int colour, bool bold) {
  return std::string(bold ? "{\\b " : "{") + "\\cf" + std::to_string(colour) + " " + text + "\\par}";
}

TdocCheckItem::TdocCheckItem(TCollection *collection)
    : TCollectionItem(collection), FHeader(std::make_unique<TStringList>()), FFooter(std::make_unique<TStringList>()),
      FReport(std::make_unique<TStringList>()) {}

IdocCheckWizard *TdocCheckItem::Wizard() const {
  auto *items = dynamic_cast<TdocCheckItems *>(Collection());
  return items ? items->GetOwner() : nullptr;
}

void TdocCheckItem::AddLine(const std::string &text, int kind) {
  IdocCheckWizard *w = Wizard();
  FReport->Add(RtfReportLine(text, kind, w && w->ReportBold(kind)));
}

void TdocCheckItem::AddReportMessage(const std::string &text) { AddLine(text, 1); }
void TdocCheckItem::AddReportWarning(const std::string &text) { AddLine(text, 2); }
void TdocCheckItem::AddReportError(const std::string &text) { AddLine(text, 3); }

bool TdocCheckItem::RunCheck() { return OnCheck ? OnCheck(this) : false; }
bool TdocCheckItem::RunRepair() { return OnRepair ? OnRepair(this) : false; }

std::unique_ptr<TStringList> TdocCheckItem::GetReport() const {
  auto list = std::make_unique<TStringList>();
  if (!FDoCheck) return list;
  IdocCheckWizard *w = Wizard();
  list->Add("{\\b " + (w ? w->ReportTitle() : std::string()) + " " + FDisplayName + "}");
  list->Add("{\\par \\par}");
  list->AddStrings(*FHeader);
  list->Add("{\\par}");
  list->AddStrings(*FReport);
  list->Add("{\\par}");
  list->AddStrings(*FFooter);
  list->Add("{\\par}");
  return list;
}

TdocCheckItems::TdocCheckItems(IdocCheckWizard *wizard)
    : TCollection(TdocCheckItem::StaticClass(), [](TCollection *c) -> TCollectionItem * { return new TdocCheckItem(c); }),
      FWizard(wizard) {}
