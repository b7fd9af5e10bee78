#include "core/objects/docRegionDB.h"

#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CREATABLE(TdocRegion, TdocRegionItem)
TL_IMPLEMENT_CLASS(TdocRegionDB, TdocI18nDB)

namespace {
TdocNameOrderedSet *NewHeldSet() {
  auto *s = new TdocNameOrderedSet();
  s->AddRef();
  return s;
}

std::string Names(const TdocNameOrderedSet *set, const char *separator) {
  std::string r;
  for (int i = 0; i < set->GetCount(); ++i) r += (i ? separator : "") + NameOrderedItemIntf(set->GetItemAt(i))->GetName();
  return r;
}

bool IsRegionSetting(uint8_t kind) {
  switch (kind) {
  case itkDecimalSymbol:
  case itkDigitGroupingSymbol:
  case itkDateSeparator:
  case itkTimeSeparator:
  case itkCurrencySymbol:
  case itkShortDateFormat:
  case itkLongDateFormat:
  case itkShortTimeFormat:
  case itkLongTimeFormat:
  case itkDescription:
  case itkTimeZones:
  case itkTimeZone:
    return true;
  default:
    return false;
  }
}
} // namespace

TdocRegion::TdocRegion(const std::string &language, const std::string &country)
    : TdocRegionItem(language, country), FTimeZones(NewHeldSet()) {}

TdocRegion::~TdocRegion() { TdocItem::FreeOrRelease(FTimeZones); }

TdocRegionDB::TdocRegionDB(const std::string &fileName, IdocMessageSink *log)
    : TdocI18nDB(fileName, log), FZones(NewHeldSet()), FRegions(NewHeldSet()) {
  if (!fileName.empty()) {
    // A constructor that fails runs no destructor: the sets go here.
    auto drop = tl::ScopeExit([&] {
      TdocItem::FreeOrRelease(FRegions);
      TdocItem::FreeOrRelease(FZones);
    });
    Parse();
    drop.Dismiss();
  }
}

TdocRegionDB::~TdocRegionDB() {
  // Regions refer to zones: they go first.
  TdocItem::FreeOrRelease(FRegions);
  TdocItem::FreeOrRelease(FZones);
}

TdocRegion *TdocRegionDB::FindRegion(const std::string &language, const std::string &country) const {
  return static_cast<TdocRegion *>(FRegions->FindByName(language + "_" + country));
}

TdocTimeZone *TdocRegionDB::FindZone(const std::string &name) const {
  return static_cast<TdocTimeZone *>(FZones->FindByName(name));
}

void TdocRegionDB::ParseRegionSettings(TdocRegion *region, TdocNameOrderedSet *zones) {
  while (IsRegionSetting(FToken.Kind)) {
    uint8_t kind = FToken.Kind;
    Expect(kind);
    Expect(itkEquals);
    switch (kind) {
    case itkDescription:
      Check(itkIdentifier);
      region->Description = FToken.Text;
      Next();
      break;
    case itkTimeZones:
      while (FToken.Kind == itkIdentifier) {
        if (auto *zone = static_cast<TdocTimeZone *>(zones->FindByName(FToken.Text)))
          region->TimeZones()->Add(zone);
        else
          LogMessage(999932, "ParseRegion", {FFileName, FScanner->TokenLine(), FToken.Text});
        Next();
        if (FToken.Kind == itkComma) Next();
      }
      break;
    case itkTimeZone: {
      Check(itkIdentifier);
      auto *zone = static_cast<TdocTimeZone *>(zones->FindByName(FToken.Text));
      if (!zone) LogMessage(999932, "ParseRegion", {FFileName, FScanner->TokenLine(), FToken.Text});
      region->SetTimeZone(zone);
      Next();
      break;
    }
    default: {
      Check(itkString);
      std::string *target = nullptr;
      switch (kind) {
      case itkDecimalSymbol: target = &region->DecimalSymbol; break;
      case itkDigitGroupingSymbol: target = &region->DigitGroupingSymbol; break;
      case itkDateSeparator: target = &region->DateSeparator; break;
      case itkTimeSeparator: target = &region->TimeSeparator; break;
      case itkCurrencySymbol: target = &region->CurrencySymbol; break;
      case itkShortDateFormat: target = &region->ShortDateFormat; break;
      case itkLongDateFormat: target = &region->LongDateFormat; break;
      case itkShortTimeFormat: target = &region->ShortTimeFormat; break;
      case itkLongTimeFormat: target = &region->LongTimeFormat; break;
      }
      if (target) *target = FToken.Text;
      Next();
      break;
    }
    }
  }
}

void TdocRegionDB::ParseZoneSettings(TdocTimeZone *zone) {
  while (FToken.Kind == itkGMTDiff || FToken.Kind == itkDSTChanges) {
    if (FToken.Kind == itkGMTDiff) {
      Expect(itkGMTDiff);
      Expect(itkEquals);
      Check(itkNumber);
      zone->SetGMTDiff(FToken.Value);
      Next();
      continue;
    }
    Expect(itkDSTChanges);
    Expect(itkEquals);
    if (FToken.Kind != itkOpenParen) continue;
    for (;;) {
      Expect(itkOpenParen);
      Check(itkNumber);
      auto *lower = new TdocDSTDateTime(FToken.Value);
      Next();
      Expect(itkComma);
      Check(itkNumber);
      auto *upper = new TdocDSTDateTime(FToken.Value);
      Next();
      auto *period = new TdocDSTPeriod(lower, upper, 3600000);
      if (FToken.Kind == itkComma) {
        Expect(itkComma);
        Check(itkNumber);
        period->SetDSTDiff(FToken.Value);
        Next();
      }
      if (!zone->DSTChanges()->Add(period)) TdocItem::FreeOrRelease(period);
      Expect(itkCloseParen);
      if (FToken.Kind != itkComma) break;
      Next();
    }
  }
}

void TdocRegionDB::Parse() {
  TdocNameOrderedSet *zones = NewHeldSet(), *regions = NewHeldSet();
  const int32_t oldVersion[4] = {FVersion->Major(), FVersion->Minor(), FVersion->Release(), FVersion->Deployment()};
  auto dropNew = [&] {
    TdocItem::FreeOrRelease(regions);
    TdocItem::FreeOrRelease(zones);
  };
  // A file that fails to read leaves the database as it was.
  auto undo = tl::ScopeExit([&] {
    FScanner.reset();
    dropNew();
    RestoreVersion(oldVersion);
  });
  ParseHeader(999930);
  Expect(itkRegions);
  Expect(itkEquals);
  while (FToken.Kind == itkIdentifier) {
    std::string language, country;
    ParseRegion(language, country);
    auto *region = new TdocRegion(language, country);
    if (!regions->Add(region)) TdocItem::FreeOrRelease(region);
    if (FToken.Kind == itkComma) Next();
  }
  Expect(itkTimeZones);
  Expect(itkEquals);
  while (FToken.Kind == itkIdentifier) {
    auto *zone = new TdocTimeZone(FToken.Text, 0);
    if (zones->FindByName(FToken.Text)) {
      LogMessage(999931, "Parse", {FFileName, FScanner->TokenLine(), FToken.Text});
      TdocItem::FreeOrRelease(zone);
    } else {
      zones->Add(zone);
    }
    Next();
    if (FToken.Kind == itkComma) Next();
  }
  while (FToken.Kind == itkOpenBracket) {
    Expect(itkOpenBracket);
    Check(itkIdentifier);
    std::string name = FToken.Text;
    Next();
    if (FToken.Kind == itkUnderscore) {
      if (name.size() != 2) LogMessage(999921, "Parse", {FFileName, FScanner->TokenLine()});
      Expect(itkUnderscore);
      std::string country = ParseCountryCode();
      Expect(itkCloseBracket);
      std::string regionName = name + "_" + country;
      auto *region = static_cast<TdocRegion *>(regions->FindByName(regionName));
      if (region) {
        ParseRegionSettings(region, zones);
      } else {
        LogMessage(999933, "Parse", {FFileName, FScanner->TokenLine(), regionName});
        TdocRegion scratch(name, country);
        ParseRegionSettings(&scratch, zones);
      }
    } else if (FToken.Kind == itkCloseBracket) {
      Expect(itkCloseBracket);
      auto *zone = static_cast<TdocTimeZone *>(zones->FindByName(name));
      if (zone) {
        ParseZoneSettings(zone);
      } else {
        LogMessage(999932, "Parse", {FFileName, FScanner->TokenLine(), name});
        TdocTimeZone scratch(name, 0);
        ParseZoneSettings(&scratch);
      }
    } else {
      LogMessage(999934, "Parse", {FFileName, FScanner->TokenLine()});
      break;
    }
  }
  // Anything left after the sections is damage, not the end of the data.
  if (FToken.Kind != itkEOF && FToken.Kind != itkOpenBracket) Check(itkOpenBracket);
  if (FHasErrors || FScanner->HasErrors()) {
    FHasErrors = true;
    throw EdocI18nDBError("Error reading region database.");
  }
  undo.Dismiss();
  FScanner.reset();
  TdocItem::FreeOrRelease(FRegions);
  TdocItem::FreeOrRelease(FZones);
  FRegions = regions;
  FZones = zones;
  LogMessage(999939, "Parse",
             {FFileName, FVersion->VersionText(), FRegions->GetCount(), Names(FRegions, ", "), FZones->GetCount(),
              Names(FZones, ", ")});
}

void TdocRegionDB::Save(const std::string &fileName) {
  std::vector<std::string> lines = {"[Header]", "Version=1.0.0", "Compression=None"};
  lines.push_back("Regions=" + Names(FRegions, ","));
  lines.push_back("TimeZones=" + Names(FZones, ","));
  for (int i = 0; i < FRegions->GetCount(); ++i) {
    auto *r = static_cast<TdocRegion *>(FRegions->GetItemAt(i));
    lines.push_back("[" + r->GetName() + "]");
    const std::pair<const char *, const std::string *> settings[] = {
        {"DecimalSymbol", &r->DecimalSymbol},     {"DigitGroupingSymbol", &r->DigitGroupingSymbol},
        {"DateSeparator", &r->DateSeparator},     {"TimeSeparator", &r->TimeSeparator},
        {"CurrencySymbol", &r->CurrencySymbol},   {"ShortDateFormat", &r->ShortDateFormat},
        {"LongDateFormat", &r->LongDateFormat},   {"ShortTimeFormat", &r->ShortTimeFormat},
        {"LongTimeFormat", &r->LongTimeFormat}};
    for (const auto &s : settings)
      if (!s.second->empty()) lines.push_back(std::string(s.first) + "=" + QuoteString(*s.second));
    if (!r->TimeZones()->IsEmpty()) lines.push_back("TimeZones=" + Names(r->TimeZones(), ","));
    if (r->TimeZone()) lines.push_back("TimeZone=" + r->TimeZone()->GetName());
  }
  for (int i = 0; i < FZones->GetCount(); ++i) {
    auto *z = static_cast<TdocTimeZone *>(FZones->GetItemAt(i));
    lines.push_back("[" + z->GetName() + "]");
    if (z->GMTDiff() != 0) lines.push_back("GMTDiff=" + std::to_string(z->GMTDiff()));
    TdocDSTPeriodSet *periods = z->DSTChanges();
    if (!periods->IsEmpty()) {
      std::string line = "DSTChanges=";
      for (int p = 0; p < periods->GetCount(); ++p) {
        auto *period = static_cast<TdocDSTPeriod *>(periods->PeriodAt(p));
        line += (p ? "," : "") + std::string("(") + std::to_string(period->LowerBound()->DateTimeRepr()) + "," +
                std::to_string(period->UpperBound()->DateTimeRepr()) + "," + std::to_string(period->DSTDiff()) + ")";
      }
      lines.push_back(line);
    }
  }
  WriteLines(fileName.empty() ? FFileName : fileName, lines);
}
