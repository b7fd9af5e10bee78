#include "ui/freefields/FreeFieldWindows.h"

#include "ui/freefields/Frm_FreeFieldValueAtItem.h"
#include "ui/freefields/Frm_NewFieldGroupRecordAtItems.h"
#include "ui/freefields/Frm_VrijeVeldenAtItems.h"
#include "ui/freefields/Frm_VrijeVeldenGrid.h"

namespace tl::ui::freefields {

void LinkFreeFieldWindows() {
  // Naming each class links its unit, whose registration by name then runs at start-up.
  (void)TfrmVrijeVeldenAtItems::StaticClass();
  (void)TfrmFreeFieldValueAtItem::StaticClass();
  (void)TfrmFreeFieldNewValueAtItem::StaticClass();
  (void)TfrmNewFieldGroupRecordAtItems::StaticClass();
  (void)TfrmVrijeVeldenGrid::StaticClass();
}

} // namespace tl::ui::freefields
