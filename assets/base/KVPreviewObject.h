// The secondary base of model objects that render a small preview of themselves.
#pragma once

#include <cstdint>

#include "core/geometry/KVRect.h"

class KVArchive;
class KVMemoryDIB;
class KVAssetDragHook;

class KVPreviewObject {
public:
    using PreviewCallback = void (*)(void* argument);

    KVPreviewObject() = default;
    KVPreviewObject(const KVPreviewObject&) = delete;
    KVPreviewObject& operator=(const KVPreviewObject&) = delete;
    virtual ~KVPreviewObject() { ResetPreviewWords(); }

    virtual void ResetPreview() { ResetPreviewWords(); }
    // Starts a drag of the object; the drop effect (0: no drag).
    virtual int CreateDataSource(KVAssetDragHook* hook) { (void)hook; return 0; }
    virtual uint32_t QueryPreviewWord1() const { return 0; }
    virtual uint32_t QueryPreviewWord2() const { return 0; }
    virtual KVMemoryDIB* GetPreviewSurface() const = 0;
    // A new surface the caller owns, or null.
    virtual KVMemoryDIB* RenderPreview(const KVRect* viewRect) = 0;
    virtual bool HasPreview() const { return false; }
    virtual void RequestPreviewSize(int32_t cx, int32_t cy) { SetPreviewSize(cx, cy); }
    virtual void SetPreviewSize(int32_t cx, int32_t cy)
    {
        m_previewWidth = cx;
        m_previewHeight = cy;
    }
    virtual void RefreshPreview() {}
    // u32 version 1, u32 preview flags.
    virtual void SerializePreview(KVArchive& ar);

    uint32_t GetPreviewFlags() const { return m_previewFlags; }
    int32_t GetPreviewWidth() const { return m_previewWidth; }
    int32_t GetPreviewHeight() const { return m_previewHeight; }
    // The holder sets both; the object calls the callback after it rebuilt its preview.
    void SetPreviewCallback(PreviewCallback callback, void* argument)
    {
        m_previewCallback = callback;
        m_callbackArgument = argument;
    }

protected:
    void CallPreviewCallback()
    {
        if (m_previewCallback)
            m_previewCallback(m_callbackArgument);
    }
    void ResetPreviewWords()
    {
        m_previewFlags = 0;
        m_previewWidth = 0;
        m_previewHeight = 0;
        m_callbackArgument = nullptr;
        m_previewCallback = nullptr;
    }

    uint32_t m_previewFlags = 0;
    int32_t m_previewWidth = 0;
    int32_t m_previewHeight = 0;
    void* m_callbackArgument = nullptr;
    PreviewCallback m_previewCallback = nullptr;
};
