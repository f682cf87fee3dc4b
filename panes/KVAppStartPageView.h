// The view the start-page frame shows: the recent tours. The frame hands it the recent-file list,
// lays its file buttons out again when the list changes and stops their previews when the start
// page goes out of sight. The recent-file view derives from it.
#pragma once

#include "platform/ui/View.h"

class KVAppRecentFileList;

class KVAppStartPageView : public kvp::View {
public:
    explicit KVAppStartPageView(QWidget* parent = nullptr) : kvp::View(nullptr, parent) {}

    void SetRecentFileList(KVAppRecentFileList* list) { m_recentFiles = list; }
    KVAppRecentFileList* GetRecentFileList() const { return m_recentFiles; }

    virtual void OnInitialUpdate() { LayoutButtons(); }
    virtual void LayoutButtons() {}
    virtual void StopPreviews() {}

private:
    KVAppRecentFileList* m_recentFiles = nullptr;
};
