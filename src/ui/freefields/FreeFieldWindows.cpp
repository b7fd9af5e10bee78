#include "ui/freefields/FreeFieldWindows.h"

#include "ui/freefields/Frm_FreeFieldValueAtItem.h"
#include "ui/freefields/Frm_NewFieldGroupRecordAtItems.h"
#include "ui/freefields/Frm_VrijeVeldenAtItems.h"
#include "ui/freefields/Frm_VrijeVeldenGrid.h"
#include "ui/freefields/Frm_SchermOntwerp.h"
#include "ui/freefields/un_FreeForm.h"

namespace tl::ui::freefields {

void LinkFreeFieldWindows() {
  // Naming each class links its unit, whose registration by name then runs at start-up.
  (void)TfrmVrijeVeldenAtItems::StaticClass();
  (void)TfrmFreeFieldValueAtItem::StaticClass();
  (void)TfrmFreeFieldNewValueAtItem::StaticClass();
  (void)TfrmNewFieldGroupRecordAtItems::StaticClass();
  (void)TfrmVrijeVeldenGrid::StaticClass();
  (void)TfrmSchermOntwerp::StaticClass();
  (void)TfrmFormDesign::StaticClass();
}

} // namespace tl::ui::freefields
