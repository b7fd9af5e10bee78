#include "core/objects/docSerializeClasses.h"

#include "core/objects/docBag.h"
#include "core/objects/docDate.h"
#include "core/objects/docDateTime.h"
#include "core/objects/docItem.h"
#include "core/objects/docList.h"
#include "core/objects/docSerializeBase.h"
#include "core/objects/docSets.h"
#include "core/objects/docStack.h"
#include "core/objects/docTime.h"
#include "core/objects/docTree.h"

std::vector<const TMetaClass *> FrameworkSerializableClasses() {
  return {
      TdocSerializationHeader::StaticClass(),
      TdocVersion::StaticClass(),
      TdocBag::StaticClass(),
      TdocDoubleItem::StaticClass(),
      TdocIntegerItem::StaticClass(),
      TdocList::StaticClass(),
      TdocOrderedBag::StaticClass(),
      TdocOrderedSet::StaticClass(),
      TdocNameOrderedSet::StaticClass(),
      TdocQueue::StaticClass(),
      TdocSet::StaticClass(),
      TdocStack::StaticClass(),
      TdocStringItem::StaticClass(),
      TdocVector::StaticClass(),
      TdocTreeSet::StaticClass(),
      TdocTreeItem::StaticClass(),
      TdocDate::StaticClass(),
      TdocDatePeriod::StaticClass(),
      TdocDatePeriodSet::StaticClass(),
      TdocDateTime::StaticClass(),
      TdocDateTimePeriod::StaticClass(),
      TdocDateTimePeriodSet::StaticClass(),
      TdocNumberedDatePeriod::StaticClass(),
      TdocNumberedDateTimePeriod::StaticClass(),
      TdocNumberedTimePeriod::StaticClass(),
      TdocTime::StaticClass(),
      TdocTimePeriod::StaticClass(),
      TdocTimePeriodSet::StaticClass(),
      TdocTimeZone::StaticClass(),
      TdocDSTDateTime::StaticClass(),
      TdocDSTPeriod::StaticClass(),
      TdocDSTPeriodSet::StaticClass(),
  };
}
