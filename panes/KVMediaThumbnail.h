// The picture a media reference names in the theme's dictionary: the first bitmap of the sprite.
#pragma once

#include <QImage>

class KVOAssetTheme;
class KVString;

class KVMediaThumbnail {
public:
    // Null when the reference names no sprite, or the sprite shows no bitmap first.
    static QImage FromDictionary(KVOAssetTheme* theme, const KVString& reference);
};
