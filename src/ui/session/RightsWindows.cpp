#include "ui/session/RightsWindows.h"

#include "ui/session/Frm_Afdeling.h"
#include "ui/session/Frm_Afdelingen.h"
#include "ui/session/Frm_Users.h"
#include "ui/session/Frm_WorkFlowDocumentRights.h"

namespace tl::ui::session {

void LinkRightsWindows() {
  // Naming the classes keeps their units, and so their registrations, in the program.
  [[maybe_unused]] static const TMetaClass *const classes[] = {
      TFrmWorkFlowDocumentRights::StaticClass(), TFrmUsers::StaticClass(), TFrmAfdeling::StaticClass(),
      TFrmActivities::StaticClass(), TFrmAfdelingen::StaticClass()};
}

} // namespace tl::ui::session
