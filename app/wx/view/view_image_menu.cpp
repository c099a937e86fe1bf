// The page view's menu over an image: Image Properties.
#include <wx/menu.h>

#include "core/base/error_status.h"
#include "core/geometry/quad_space.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_list.h"
#include "export/pictures/image_attributes.h"
#include "shell/image_properties.h"
#include "shell/prompt.h"
#include "wx/view/sollex_view.h"

namespace {

constexpr int kMenuImageProperties = 7;

}  // namespace

// False when there is no page or no image under `client`; true once the menu was shown, even if it
// was dismissed.
bool CSollexVantaView::ShowImageMenu(ViewPoint client) {
  FPPage* page = page_.Get();
  if (!page) return false;
  const ViewPoint upright = model_.ScrollPointToPage(model_.ClientToScroll(client));
  FPPoint point = {upright.x, upright.y};
  // The image search takes the page's own coordinates, so the upright point is converted in place
  // through the page's quad space first.
  QuadSpace space{};
  fpPageCopyQuadSpace(page, &space);
  quadSpacePointToPage(&space, &point);
  VisObj* image = fpPageFindImageAt(page, &point);
  if (!image) {
    // A press beside every image is no failure, so an error the search may have set is not left
    // for later code to report.
    trvClearError();
    return false;
  }
  wxMenu menu;
  menu.Append(kMenuImageProperties, "Image Properties...");
  if (GetPopupMenuSelectionFromUser(menu, static_cast<int>(client.x), static_cast<int>(client.y)) !=
      kMenuImageProperties)
    return true;
  appPrompt().imageProperties(imagePropertyRows(getImageAttributes(page, image)));
  return true;
}
