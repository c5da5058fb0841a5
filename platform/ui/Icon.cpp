/*
 * Builds Qt icons from the program's built-in icon resources: each resource is a square grid of
 * characters, and each character is matched against a palette to paint ARGB pixels onto a
 * transparent image. Icons are cached per id for the life of the process, so a returned handle
 * stays valid and repeated loads share one handle.
 */
#include "platform/ui/Icon.h"

#include "platform/ui/ResourceFormats.h"
#include "platform/ui/UiApplication.h"

#include <QImage>
#include <map>
#include <memory>

namespace {

QPixmap DrawIcon(const AFX_ICON& resource)
{
    QImage image(resource.nSize, resource.nSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < resource.nSize; ++y) {
        const char* row = resource.pRows[y];
        // A row may end early at a NUL; the pixels after it stay transparent.
        for (int x = 0; x < resource.nSize && row[x]; ++x) {
            for (int c = 0; c < resource.nColors; ++c) {
                // A key with no palette entry stays transparent; if a key appears twice, the later
                // entry wins.
                if (resource.pPalette[c].key == row[x])
                    image.setPixel(x, y, resource.pPalette[c].argb);
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

HICON AfxLoadIconResource(UINT nID)
{
    static std::map<UINT, std::unique_ptr<IconHandle>> loaded;
    auto it = loaded.find(nID);
    if (it != loaded.end())
        return it->second.get();
    const AFX_ICON* pResource = AfxFindIcon(nID);
    if (!pResource)
        return nullptr;
    // A QPixmap needs a Qt GUI application, so one is created first if none exists.
    AfxEnsureUiApplication();
    auto pIcon = std::make_unique<IconHandle>();
    pIcon->pixmap = DrawIcon(*pResource);
    pIcon->icon = QIcon(pIcon->pixmap);
    return loaded.emplace(nID, std::move(pIcon)).first->second.get();
}

QPixmap AfxIconPixmap(UINT nID)
{
    const HICON hIcon = AfxLoadIconResource(nID);
    return hIcon ? hIcon->pixmap : QPixmap();
}
