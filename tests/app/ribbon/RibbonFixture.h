// A ribbon with the program's content on a frame whose handlers record the commands they get.
#pragma once

#include <QApplication>
#include <QFont>
#include <QtTest/QTest>
#include <vector>

#include "app/KVAppVisualManager.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonBuilder.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/VisualManager.h"

struct RibbonFixture {
    kvp::FrameWindow frame;
    kvp::VisualManagerHolder looks;
    KVAppRibbonBar bar{nullptr, &looks};
    KVAppRibbonBuilder content{bar};
    std::vector<uint32_t> routed;

    explicit RibbonFixture(KVAppRibbonBuilder::Options options = {})
    {
        looks.Install(std::make_unique<KVAppVisualManager>());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        bar.setFont(font);
        content.Build(options);
        bar.BindCommands(frame.GetCommands());
        bar.resize(1000, bar.CalcHeight());
    }

    // Handlers that record the command for every id of the list.
    void Handle(std::initializer_list<uint32_t> ids)
    {
        for (uint32_t id : ids)
            frame.OnCommand(id, [this](uint32_t command) { routed.push_back(command); });
        frame.GetCommands().UpdateAll();
    }

    void ShowCategory(int index, int width = 1000)
    {
        KVAppRibbonCategory* category = content.GetCategory(index);
        category->SetVisible(true);
        bar.SetActiveCategory(category);
        bar.resize(width, bar.CalcHeight());
        bar.show();
        bar.RecalcLayout();
        QApplication::processEvents();
    }

    void Click(const KVAppRibbonElement& element)
    {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, element.GetRect().center());
    }
};
