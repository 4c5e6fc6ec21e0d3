/*
 * Finds a skin by id, decodes it from the program's resources and keeps the image for later calls.
 */
#include "controls/SkinTable.h"

#include <QHash>
#include <QString>

#include "controls/SkinIds.h"

namespace {
QString SkinPath(const SkinInfo& s)
{
    return QStringLiteral(":/skins/") + QString::fromUtf8(s.file);
}
} // namespace

QImage LoadSkinImage(int id)
{
    const SkinInfo* s = FindSkin(id);
    if (!s)
        return QImage();
    // Decoded once; the controls reload a face on every drawing.
    static QHash<int, QImage> cache;
    // A file that fails to load is kept as a null image and not tried again. The cache has no
    // lock, so call from one thread.
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, QImage(SkinPath(*s)).convertToFormat(QImage::Format_ARGB32));
    return *it;
}

QPixmap LoadSkin(int id)
{
    const QImage img = LoadSkinImage(id);
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

bool HasSkin(int id)
{
    return !LoadSkinImage(id).isNull();
}
