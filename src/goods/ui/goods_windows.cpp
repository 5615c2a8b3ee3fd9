#include "goods/ui/goods_windows.h"

#include "core/ui/main_window.h"

namespace Goods {

void registerWindows(TfmMain &)
{
}

} // namespace Goods
