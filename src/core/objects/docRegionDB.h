#pragma once
// The region database: the regional settings of every region (language and country) the
// program supports, and the time zones with their offsets and daylight-saving periods that
// framework date-times refer to.

#include "core/objects/docDateTime.h"
#include "core/objects/docI18nDB.h"

class TdocRegion : public TdocRegionItem {
  TL_CLASS(TdocRegion, TdocRegionItem)
public:
  TdocRegion() : TdocRegion("", "") {}
  TdocRegion(const std::string &language, const std::string &country);
  ~TdocRegion() override;

  std::string Description, DecimalSymbol, DigitGroupingSymbol, DateSeparator, TimeSeparator, CurrencySymbol,
      ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
  // The region's zones: references to the zones of the database's zone set.
  TdocNameOrderedSet *TimeZones() const { return FTimeZones; }
  // The region's default zone (not held); nil unless the file gives one.
  TdocTimeZone *TimeZone() const { return FTimeZone; }
  void SetTimeZone(TdocTimeZone *zone) { FTimeZone = zone; }

private:
  TdocNameOrderedSet *FTimeZones = nullptr;
  TdocTimeZone *FTimeZone = nullptr;
};

class TdocRegionDB : public TdocI18nDB {
  TL_CLASS(TdocRegionDB, TdocI18nDB)
public:
  // Reads the file when a name is given; a damaged file raises EdocI18nDBError.
  TdocRegionDB(const std::string &fileName, IdocMessageSink *log);
  ~TdocRegionDB() override;

  // Reads the database's file; on failure the database keeps what it held.
  void Parse();
  void Save(const std::string &fileName = "") override;
  TdocNameOrderedSet *Zones() const { return FZones; }
  TdocNameOrderedSet *Regions() const { return FRegions; }
  TdocRegion *FindRegion(const std::string &language, const std::string &country) const;
  TdocTimeZone *FindZone(const std::string &name) const;

private:
  void ParseRegionSettings(TdocRegion *region, TdocNameOrderedSet *zones);
  void ParseZoneSettings(TdocTimeZone *zone);

  TdocNameOrderedSet *FZones = nullptr;
  TdocNameOrderedSet *FRegions = nullptr;
};
