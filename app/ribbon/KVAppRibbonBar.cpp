// The ribbon bar: categories and contextual groups, tab widths, height, painting and the mouse.
#include "app/ribbon/KVAppRibbonBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "app/KVAppBarText.h"
#include "app/KVAppGradients.h"
#include "app/KVAppMovieWindow.h"
#include "app/KVAppVisualManager.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "app/ribbon/KVAppRibbonSeparator.h"
#include "core/util/KVModule.h"
#include "platform/ui/CommandActions.h"
#include "platform/ui/VisualManager.h"

namespace {
const KVAppVisualManager* AppLook(const kvp::VisualManagerHolder* looks)
{
    return looks ? dynamic_cast<const KVAppVisualManager*>(&looks->Get()) : nullptr;
}
} // namespace

KVAppRibbonBar::KVAppRibbonBar(QWidget* parent, const kvp::VisualManagerHolder* looks)
    : QWidget(parent), m_looks(looks)
{
    setObjectName(QStringLiteral("KVAppRibbonBar"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KVAppRibbonBar::~KVAppRibbonBar()
{
    if (m_filtered)
        qApp->removeEventFilter(this);
}

// ---- categories ----

KVAppRibbonCategory* KVAppRibbonBar::AddCategory(const QString& name, const KVAppRibbonCategory::Images& images,
                                                 int position)
{
    auto category = std::make_unique<KVAppRibbonCategory>(*this, name, images);
    KVAppRibbonCategory* added = category.get();
    if (position < 0 || position > GetCategoryCount())
        m_categories.push_back(std::move(category));
    else
        m_categories.insert(m_categories.begin() + position, std::move(category));
    if (!m_active)
        m_active = added;
    return added;
}

KVAppRibbonCategory* KVAppRibbonBar::AddContextCategory(const QString& name, const QString& caption,
                                                        uint32_t contextId, int colour,
                                                        const KVAppRibbonCategory::Images& images)
{
    KVAppRibbonCategory* category = AddCategory(name, images);
    if (m_active == category)
        m_active = nullptr;
    category->SetVisible(false);
    category->SetContext(contextId, colour);
    m_contextCaptions[contextId] = {caption, colour};
    return category;
}

KVAppRibbonCategory* KVAppRibbonBar::GetCategory(int index) const
{
    return index >= 0 && index < GetCategoryCount() ? m_categories[static_cast<size_t>(index)].get() : nullptr;
}

int KVAppRibbonBar::IndexOf(const KVAppRibbonCategory* category) const
{
    for (int i = 0; i < GetCategoryCount(); ++i)
        if (m_categories[static_cast<size_t>(i)].get() == category)
            return i;
    return -1;
}

void KVAppRibbonBar::RemoveCategory(KVAppRibbonCategory* category)
{
    const int index = IndexOf(category);
    if (index < 0)
        return;
    if (m_active == category)
        m_active = nullptr;
    LetGoOfPointer();
    m_categories.erase(m_categories.begin() + index);
    RecalcLayout();
}

bool KVAppRibbonBar::SetActiveCategory(KVAppRibbonCategory* category, bool)
{
    if (category && (!category->IsVisible() || IndexOf(category) < 0))
        return false;
    m_active = category;
    LetGoOfPointer();
    RecalcLayout();
    return true;
}

void KVAppRibbonBar::ShowContextCategories(uint32_t contextId, bool show, bool activate)
{
    KVAppRibbonCategory* first = nullptr;
    for (auto& category : m_categories)
        if (category->GetContextId() == contextId) {
            category->SetVisible(show);
            if (!first)
                first = category.get();
            if (!show && m_active == category.get())
                m_active = nullptr;
        }
    if (show && activate && first)
        m_active = first;
    RecalcLayout();
}

bool KVAppRibbonBar::HideAllContextCategories()
{
    bool changed = false;
    for (auto& category : m_categories)
        if (category->GetContextId() != 0 && category->IsVisible()) {
            category->SetVisible(false);
            changed = true;
            if (m_active == category.get())
                m_active = nullptr;
        }
    RecalcLayout();
    return changed;
}

QString KVAppRibbonBar::GetContextCaption(uint32_t contextId) const
{
    auto it = m_contextCaptions.find(contextId);
    return it == m_contextCaptions.end() ? QString() : it->second.first;
}

QColor KVAppRibbonBar::ContextColor(int colour)
{
    switch (colour) {
    case 1: return {0xD0, 0x40, 0x40};  // red
    case 2: return {0xE0, 0x80, 0x30};  // orange
    case 3: return {0xE0, 0xC0, 0x30};  // yellow
    case 4: return {0x60, 0xB0, 0x50};  // green
    case 5: return {0x40, 0x80, 0xD0};  // blue
    case 6: return {0x50, 0x50, 0xB0};  // indigo
    case 7: return {0x90, 0x50, 0xB0};  // violet
    default: return {};
    }
}

// ---- tab row and quick access toolbar ----

KVAppRibbonButton* KVAppRibbonBar::AddTabButton(std::unique_ptr<KVAppRibbonButton> button)
{
    m_tabButtons.push_back(std::move(button));
    if (m_commands && m_tabButtons.back()->GetCommandId() != 0)
        m_tabButtons.back()->BindAction(m_commands->Action(m_tabButtons.back()->GetCommandId()));
    return m_tabButtons.back().get();
}

void KVAppRibbonBar::SetQuickAccessCommands(const std::vector<uint32_t>& commands)
{
    m_quickAccess = commands;
    LetGoOfPointer();
    m_quickButtons.clear();
    for (uint32_t id : commands) {
        // The toolbar shows the small picture of the command's element in the ribbon.
        const KVAppRibbonElement* source = nullptr;
        for (const auto& category : m_categories)
            if ((source = category->FindByCommand(id)))
                break;
        auto button = std::make_unique<KVAppRibbonButton>(id, QString(), -1, -1, KVAppRibbonElement::Kind::IconButton);
        if (source) {
            const KVAppRibbonCategory* category = source->GetParentPanel()->GetCategory();
            button->SetIcon(GetImage(category->GetSmallImagesId(), source->GetSmallImage(), category->GetSmallSize()));
            button->SetToolTip(source->GetText());
        }
        if (m_commands)
            button->BindAction(m_commands->Action(id));
        m_quickButtons.push_back(std::move(button));
    }
    RecalcLayout();
}

void KVAppRibbonBar::SetShowTabs(bool show)
{
    m_showTabs = show;
    RecalcLayout();
}

std::unique_ptr<QMenu> KVAppRibbonBar::BuildQuickAccessMenu(const KVAppRibbonElement* element)
{
    auto menu = std::make_unique<QMenu>();
    auto isShown = [this](uint32_t id) {
        return std::find(m_quickAccess.begin(), m_quickAccess.end(), id) != m_quickAccess.end();
    };
    if (!element) {
        menu->setTitle(QStringLiteral("Customize Quick Access Toolbar"));
        menu->addSection(QStringLiteral("Customize Quick Access Toolbar"));
        for (uint32_t id : m_quickDefaults) {
            const KVAppRibbonElement* source = nullptr;
            for (const auto& category : m_categories)
                if ((source = category->FindByCommand(id)))
                    break;
            QAction* item = menu->addAction(source ? source->GetText() : QString::number(id));
            item->setCheckable(true);
            item->setChecked(isShown(id));
            QObject::connect(item, &QAction::triggered, this, [this, id, isShown] {
                std::vector<uint32_t> commands = m_quickAccess;
                if (isShown(id))
                    commands.erase(std::find(commands.begin(), commands.end(), id));
                else
                    commands.push_back(id);
                SetQuickAccessCommands(commands);
                if (m_commands)
                    BindCommands(*m_commands);
            });
        }
        return menu;
    }
    const uint32_t id = element->GetCommandId();
    if (id == 0)
        return nullptr;
    const bool inToolbar = std::any_of(m_quickButtons.begin(), m_quickButtons.end(),
                                       [&](const auto& button) { return button.get() == element; });
    if (inToolbar) {
        QAction* remove = menu->addAction(QStringLiteral("Remove from Quick Access Toolbar"));
        QObject::connect(remove, &QAction::triggered, this, [this, id] {
            std::vector<uint32_t> commands = m_quickAccess;
            commands.erase(std::remove(commands.begin(), commands.end(), id), commands.end());
            SetQuickAccessCommands(commands);
        });
    } else {
        QAction* add = menu->addAction(QStringLiteral("Add to Quick Access Toolbar"));
        add->setEnabled(!isShown(id));
        QObject::connect(add, &QAction::triggered, this, [this, id] {
            std::vector<uint32_t> commands = m_quickAccess;
            commands.push_back(id);
            SetQuickAccessCommands(commands);
            if (m_commands)
                BindCommands(*m_commands);
        });
    }
    return menu;
}

void KVAppRibbonBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Nothing while both buttons are down.
    if ((QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)) == (Qt::LeftButton | Qt::RightButton))
        return;
    KVAppRibbonElement* element = HitTest(event->pos());
    const bool onToolbarRow = event->pos().y() < GetTabHeight();
    if (!element && !onToolbarRow)
        return;
    std::unique_ptr<QMenu> menu = BuildQuickAccessMenu(element);
    if (menu)
        menu->exec(event->globalPos());
}

KVAppRibbonCategory* KVAppRibbonBar::AddPrintPreviewCategory()
{
    // A button's text is its command's label, without the '&' marks.
    struct Item {
        uint32_t id;
        const char* text;
        int small;
        int large;
    };
    // Its pictures are numbered apart from every other category's.
    static constexpr KVAppRibbonCategory::Images kPreviewImages{17095, 17096, 16, 32};
    KVAppRibbonCategory* category = AddCategory(QStringLiteral("Print Preview"), kPreviewImages);
    if (m_active == category)
        m_active = nullptr;
    category->SetVisible(false);
    auto add = [&](const char* name, int icon, std::initializer_list<Item> items) {
        KVAppRibbonPanel* panel = category->AddPanel(QString::fromUtf8(name), icon);
        for (const Item& item : items) {
            if (item.id == 0)
                panel->Add(std::make_unique<KVAppRibbonSeparator>());
            else
                panel->Add(std::make_unique<KVAppRibbonButton>(item.id, QString::fromUtf8(item.text), item.small, item.large));
        }
    };
    add("Print", 4, {{0xE304, "Print", 4, 0}});
    add("Zoom", 6, {{0xE305, "Zoom In", 6, 1}, {0xE306, "Zoom Out", 7, 2}, {0xE301, "Two Page", 1, 4}});
    add("Preview", 5, {{0xE302, "Next Page", 2, -1}, {0xE303, "Prev Page", 3, -1}, {0, "", -1, -1},
                       {0xE300, "Close Preview", 5, 3}});
    return category;
}

// ---- elements ----

template <typename F>
void KVAppRibbonBar::ForEachElement(F&& visit) const
{
    for (const auto& button : m_quickButtons)
        visit(*button);
    for (const auto& button : m_tabButtons)
        visit(*button);
    for (const auto& category : m_categories)
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            KVAppRibbonPanel& panel = *category->GetPanel(p);
            for (int e = 0; e < panel.GetCount(); ++e)
                visit(*panel.GetElement(e));
        }
}

KVAppRibbonElement* KVAppRibbonBar::FindElement(uint32_t commandId) const
{
    KVAppRibbonElement* found = nullptr;
    // Categories first: the quick access toolbar only repeats their commands.
    for (const auto& category : m_categories)
        if ((found = category->FindByCommand(commandId)))
            return found;
    ForEachElement([&](KVAppRibbonElement& element) {
        if (!found && element.GetCommandId() == commandId)
            found = &element;
    });
    return found;
}

KVAppRibbonElement* KVAppRibbonBar::FindByKind(uint32_t commandId, KVAppRibbonElement::Kind kind) const
{
    KVAppRibbonElement* found = nullptr;
    ForEachElement([&](KVAppRibbonElement& element) {
        if (!found && element.GetCommandId() == commandId && element.GetKind() == kind)
            found = &element;
    });
    return found;
}

void KVAppRibbonBar::BindCommands(kvp::CommandActions& commands)
{
    m_commands = &commands;
    ForEachElement([&](KVAppRibbonElement& element) {
        element.BindFurtherCommands(commands);
        if (element.GetCommandId() == 0 || element.GetAction())
            return;
        QAction* action = commands.Action(element.GetCommandId());
        element.BindAction(action);
        KVAppRibbonElement* bound = &element;
        element.WatchAction(this, [this, bound] {
            bound->OnStateChanged();
            update(bound->GetRect());
        });
        element.CreateWindows(*this);
        element.OnStateChanged();
    });
}

KVAppRibbonElement* KVAppRibbonBar::HitTest(const QPoint& point) const
{
    KVAppRibbonElement* found = nullptr;
    auto test = [&](KVAppRibbonElement& element) {
        if (!found && !element.GetRect().isEmpty() && element.GetRect().contains(point))
            found = &element;
    };
    for (const auto& button : m_quickButtons)
        test(*button);
    for (const auto& button : m_tabButtons)
        test(*button);
    if (m_active) {
        for (int p = 0; p < m_active->GetPanelCount(); ++p) {
            KVAppRibbonPanel& panel = *m_active->GetPanel(p);
            if (panel.IsCollapsed())
                test(panel.GetCollapseButton());
            else
                for (int e = 0; e < panel.GetCount(); ++e)
                    test(*panel.GetElement(e));
        }
    }
    return found;
}

// ---- layout ----

KVAppRibbonMetrics KVAppRibbonBar::GetMetrics() const
{
    KVAppRibbonMetrics metrics;
    metrics.textHeight = QFontMetrics(font()).height();
    return metrics;
}

int KVAppRibbonBar::GetTabHeight() const
{
    return QFontMetrics(font()).height() + 10;
}

int KVAppRibbonBar::CategoryHeight() const
{
    const QFontMetrics font(this->font());
    const KVAppRibbonMetrics metrics = GetMetrics();
    int category = 0;
    for (const auto& each : m_categories)
        category = std::max(category, each->GetMaxHeight(font, metrics));
    return category;
}

int KVAppRibbonBar::CalcHeight() const
{
    // The tab row also holds the quick access toolbar, so it is there even without tabs.
    const int height = CategoryHeight() + GetTabHeight();
    if (!m_captionMovie)
        return height;
    return std::max({height, kMinimumMovieHeight, m_captionRect.height()});
}

double KVAppRibbonBar::CaptionScale(int categoryHeight, int designHeight)
{
    if (categoryHeight <= 0 || designHeight <= kMovieCaptionHeight)
        return 1.0;
    const double scale = static_cast<double>(categoryHeight) / (designHeight - kMovieCaptionHeight);
    return scale > 1.0 && std::abs(1.0 - scale) > 0.1 ? scale : 1.0;
}

void KVAppRibbonBar::SetCaptionMovie(KVAppMovieWindow* movie)
{
    m_captionMovie = movie;
    m_captionDesign = movie ? movie->GetMovieSize() : QSize();
    if (movie)
        movie->setParent(this);
    LayoutCaptionMovie();
    RecalcLayout();
}

void KVAppRibbonBar::SetTitleMovie(KVAppMovieWindow* movie)
{
    m_titleMovie = movie;
    if (movie) {
        movie->setParent(this);
        movie->setFixedSize(movie->GetMovieSize().expandedTo(QSize(1, 1)));
        movie->SetViewSize(movie->size());
    }
    RecalcLayout();
}

void KVAppRibbonBar::LayoutCaptionMovie()
{
    if (!m_captionMovie) {
        m_captionRect = QRect();
        m_scale = 1.0;
        return;
    }
    m_scale = CaptionScale(CategoryHeight(), m_captionDesign.height());
    // Coordinates are scaled and truncated toward zero.
    const QSize size(static_cast<int>(m_captionDesign.width() * m_scale),
                     static_cast<int>(m_captionDesign.height() * m_scale));
    const QRect rect(QPoint(0, 0), size.expandedTo(QSize(1, 1)));
    if (rect == m_captionRect && m_captionMovie->geometry() == rect)
        return;
    m_captionRect = rect;
    m_captionMovie->setGeometry(rect);
    m_captionMovie->SetViewSize(rect.size());
    m_captionMovie->show();
}

QSize KVAppRibbonBar::sizeHint() const
{
    return {800, CalcHeight()};
}

QSize KVAppRibbonBar::minimumSizeHint() const
{
    return {100, CalcHeight()};
}

void KVAppRibbonBar::LayoutTabRow()
{
    const QFontMetrics font(this->font());
    const int tabHeight = GetTabHeight();
    const KVAppRibbonMetrics metrics = GetMetrics();
    std::vector<KVAppRibbonCategory*> shown;
    for (auto& category : m_categories) {
        category->SetTabRect(QRect());
        category->SetTruncated(false);
        if (category->IsVisible() && m_showTabs)
            shown.push_back(category.get());
    }
    int quickWidth = 0;
    for (auto& button : m_quickButtons)
        quickWidth += button->GetSize(KVAppRibbonElement::Form::Compact, font, metrics).width();
    if (!m_quickButtons.empty())
        quickWidth += 8;
    int buttonsWidth = 0;
    for (auto& button : m_tabButtons)
        buttonsWidth += button->GetSize(KVAppRibbonElement::Form::Compact, font, metrics).width();
    // Every tab keeps room for its first letters: on a bar too narrow for the tabs and the buttons
    // beside them (a small window, a large scale), the quick access toolbar gives way first, then
    // the buttons at the right end, whose commands the menus and the categories also hold.
    const int tabsNeed = static_cast<int>(shown.size()) * TabWidth(font.horizontalAdvance(QStringLiteral("Mm")));
    auto roomWith = [&](bool quick, bool buttons) {
        return width() - 2 - (buttons ? buttonsWidth : 0) - 4 - (ContentLeft() + 4 + (quick ? quickWidth : 0));
    };
    const bool showQuick = roomWith(true, true) >= tabsNeed;
    const bool showButtons = showQuick || roomWith(false, true) >= tabsNeed;

    int left = ContentLeft() + 4;
    for (auto& button : m_quickButtons) {
        const QSize size = button->GetSize(KVAppRibbonElement::Form::Compact, font, metrics);
        button->SetRect(showQuick ? QRect(left, (tabHeight - size.height()) / 2, size.width(), size.height()) : QRect());
        left += showQuick ? size.width() : 0;
    }
    if (!m_quickButtons.empty() && showQuick)
        left += 8;
    int right = width() - 2;
    for (auto it = m_tabButtons.rbegin(); it != m_tabButtons.rend(); ++it) {
        const QSize size = (*it)->GetSize(KVAppRibbonElement::Form::Compact, font, metrics);
        right -= showButtons ? size.width() : 0;
        (*it)->SetRect(showButtons ? QRect(right, (tabHeight - size.height()) / 2, size.width(), size.height()) : QRect());
    }
    if (shown.empty())
        return;
    std::vector<int> widths;
    int total = 0;
    for (KVAppRibbonCategory* category : shown) {
        int width = TabWidth(font.horizontalAdvance(category->GetName()));
        // The only shown category of a context group is as wide as the group's caption.
        if (category->GetContextId() != 0 &&
            std::count_if(shown.begin(), shown.end(), [&](KVAppRibbonCategory* other) {
                return other->GetContextId() == category->GetContextId();
            }) == 1)
            width = std::max(width, font.horizontalAdvance(GetContextCaption(category->GetContextId())) + 28);
        widths.push_back(width);
        total += width;
    }
    // With no room at all the tabs shrink to nothing rather than cover the buttons.
    const int room = std::max(right - 4 - left, 0);
    m_truncationRatio = 0;
    if (total > room) {
        const int average = room / static_cast<int>(shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            if (widths[i] > average) {
                m_truncationRatio = std::max(m_truncationRatio, 100 - average * 100 / widths[i]);
                widths[i] = average;
                shown[i]->SetTruncated(true);
            }
    }
    int x = left + 1;
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetTabRect(widths[i] > 0 ? QRect(x, 2, widths[i], tabHeight - 2) : QRect());
        x += widths[i];
    }
}

void KVAppRibbonBar::RecalcLayout()
{
    ForgetRemovedElements();

    LayoutCaptionMovie();
    setFixedHeight(CalcHeight());
    LayoutTabRow();
    const QFontMetrics font(this->font());
    const KVAppRibbonMetrics metrics = GetMetrics();
    // Only the active category's elements have places; the others' windows are hidden.
    for (auto& category : m_categories)
        if (category.get() != m_active)
            for (int p = 0; p < category->GetPanelCount(); ++p) {
                KVAppRibbonPanel& panel = *category->GetPanel(p);
                for (int e = 0; e < panel.GetCount(); ++e)
                    panel.GetElement(e)->SetRect(QRect());
                panel.GetCollapseButton().SetRect(QRect());
            }
    if (m_active)
        m_active->RecalcLayout(font, metrics,
                               QRect(ContentLeft(), GetTabHeight(), width() - ContentLeft(), height() - GetTabHeight()));
    // The workspace title shows in the room a category would take.
    if (m_titleMovie) {
        // On a narrow or scaled window the title keeps its size and ends at the bar's edge.
        const QSize title = m_titleMovie->GetMovieSize().expandedTo(QSize(1, 1));
        const int x = m_captionRect.right() + 10;
        m_titleMovie->setFixedSize(std::clamp(width() - 2 - x, 1, title.width()), title.height());
        m_titleMovie->move(x, height() - title.height() - 2);
        m_titleMovie->setVisible(!m_active || !m_active->IsVisible());
    }
    update();
}

const QImage& KVAppRibbonBar::GetPicture(uint32_t resource) const
{
    auto it = m_strips.find(resource);
    if (it == m_strips.end()) {
        QImage strip;
        const auto bytes = LoadResourceData(FindResourceHandle(resource, u"PNG"), u"PNG", resource);
        if (!bytes.empty())
            strip.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
        it = m_strips.emplace(resource, strip).first;
    }
    return it->second;
}

QImage KVAppRibbonBar::GetImage(uint32_t resource, int index, int size) const
{
    const QImage& strip = GetPicture(resource);
    if (index < 0 || strip.isNull() || (index + 1) * size > strip.width())
        return {};
    return strip.copy(index * size, 0, size, std::min(size, strip.height()));
}

// ---- colours ----

QColor KVAppRibbonBar::TextColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().text;
    return QColor(0x20, 0x20, 0x20);
}

QColor KVAppRibbonBar::DisabledTextColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().disabledText;
    return QColor(0x8D, 0x8D, 0x8D);
}

QColor KVAppRibbonBar::FrameColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().frame;
    return palette().color(QPalette::Dark);
}

const kvp::VisualManager& KVAppRibbonBar::GetLook() const
{
    // A bar without the application's looks draws as the toolkit's default look does.
    static const kvp::VisualManager kDefaultLook;
    return m_looks ? m_looks->Get() : kDefaultLook;
}

QColor KVAppRibbonBar::CategoryColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().background;
    return palette().color(QPalette::Base);
}

QColor KVAppRibbonBar::PanelCaptionColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().panelCaption;
    return DisabledTextColor().darker(130);
}

QColor KVAppRibbonBar::PanelSeparatorColor() const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        return look->GetRibbonColors().panelSeparator;
    return FrameColor().lighter(140);
}

void KVAppRibbonBar::FillCategory(QPainter& painter, const QRect& rect) const
{
    if (const KVAppVisualManager* look = AppLook(m_looks))
        look->FillRibbonCategory(painter, rect);
    else
        painter.fillRect(rect, CategoryColor());
}

// ---- painting ----

void KVAppRibbonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_looks)
        m_looks->Get().FillBarBackground(painter, rect(), *this);
    else
        painter.fillRect(rect(), palette().color(QPalette::Window));
    DrawTabs(painter);
    for (const auto& button : m_quickButtons)
        button->Draw(painter, *this);
    for (const auto& button : m_tabButtons)
        button->Draw(painter, *this);
    if (m_active)
        DrawCategory(painter, *m_active);
    DrawKeyTips(painter);
}

// ---- key tips ----

void KVAppRibbonBar::StartKeyTips()
{
    m_keyTipMode = KeyTipMode::Categories;
    m_keyTipTyped.clear();
    m_automaticKeyTips.clear();
    AssignCategoryKeyTips();
    update();
}

void KVAppRibbonBar::StopKeyTips()
{
    m_keyTipMode = KeyTipMode::Off;
    m_keyTipTyped.clear();
    m_automaticKeyTips.clear();
    m_categoryKeyTips.clear();
    update();
}

std::vector<QString> KVAppRibbonBar::AutomaticKeyTips(const std::vector<QString>& texts,
                                                      const std::vector<QString>& taken)
{
    std::vector<QString> used;
    for (const QString& tip : taken)
        if (!tip.isEmpty())
            used.push_back(tip.toLower());
    auto free = [&used](QChar c) {
        const QString tip(c);
        return std::none_of(used.begin(), used.end(), [&tip](const QString& u) { return u.startsWith(tip); });
    };
    std::vector<QString> tips;
    for (const QString& text : texts) {
        const QString lower = text.toLower();
        QString candidates;
        for (qsizetype i = 0; i < lower.size(); ++i)
            if (lower[i].isLetterOrNumber() && (i == 0 || !lower[i - 1].isLetterOrNumber()))
                candidates += lower[i];
        for (QChar c : lower)
            if (c.isLetterOrNumber())
                candidates += c;
        candidates += QStringLiteral("123456789");
        QString tip;
        for (QChar c : candidates)
            if (c.unicode() < 0x80 && free(c)) {
                tip = QString(c);
                break;
            }
        if (!tip.isEmpty())
            used.push_back(tip);
        tips.push_back(tip);
    }
    return tips;
}

std::vector<QString> KVAppRibbonBar::UniqueKeyTips(const std::vector<QString>& tips, const std::vector<QString>& texts,
                                                    const std::vector<QString>& taken)
{
    std::vector<QString> kept = taken;
    std::vector<QString> result(tips.size());
    std::vector<size_t> open;
    for (size_t i = 0; i < tips.size(); ++i) {
        const QString tip = tips[i].toLower();
        const bool shared = std::any_of(kept.begin(), kept.end(), [&tip](const QString& k) {
            return k.compare(tip, Qt::CaseInsensitive) == 0;
        });
        if (!tip.isEmpty() && !shared) {
            result[i] = tips[i];
            kept.push_back(tip);
        } else {
            open.push_back(i);
        }
    }
    std::vector<QString> openTexts;
    for (size_t i : open)
        openTexts.push_back(texts[i]);
    const std::vector<QString> given = AutomaticKeyTips(openTexts, kept);
    for (size_t k = 0; k < open.size(); ++k)
        result[open[k]] = given[k];
    return result;
}

void KVAppRibbonBar::AssignCategoryKeyTips()
{
    m_categoryKeyTips.clear();
    std::vector<const KVAppRibbonCategory*> shown;
    std::vector<QString> tips, texts, taken;
    for (const auto& category : m_categories)
        if (!category->GetTabRect().isEmpty()) {
            shown.push_back(category.get());
            tips.push_back(category->GetKeyTip());
            texts.push_back(category->GetName());
        }
    // The quick access toolbar's numbers are tips of the same level.
    for (size_t i = 0; i < m_quickButtons.size() && i < 9; ++i)
        if (!m_quickButtons[i]->GetRect().isEmpty())
            taken.push_back(QString::number(i + 1));
    const std::vector<QString> unique = UniqueKeyTips(tips, texts, taken);
    for (size_t i = 0; i < shown.size(); ++i)
        m_categoryKeyTips[shown[i]] = unique[i];
}

QString KVAppRibbonBar::KeyTipOf(const KVAppRibbonCategory& category) const
{
    const auto found = m_categoryKeyTips.find(&category);
    return found != m_categoryKeyTips.end() ? found->second : category.GetKeyTip();
}

void KVAppRibbonBar::AssignAutomaticKeyTips()
{
    m_automaticKeyTips.clear();
    if (!m_active)
        return;
    std::vector<QString> panelTips;
    std::vector<const KVAppRibbonElement*> elements;
    std::vector<QString> tips, texts;
    for (int p = 0; p < m_active->GetPanelCount(); ++p) {
        const KVAppRibbonPanel& panel = *m_active->GetPanel(p);
        panelTips.push_back(panel.GetKeyTip());
        for (int e = 0; e < panel.GetCount(); ++e) {
            const KVAppRibbonElement& element = *panel.GetElement(e);
            using Kind = KVAppRibbonElement::Kind;
            const bool named = element.GetKind() != Kind::Separator && element.GetKind() != Kind::Label &&
                               !element.GetText().isEmpty();
            if (element.GetKeyTip().isEmpty() && !named)
                continue;
            elements.push_back(&element);
            tips.push_back(element.GetKeyTip());
            texts.push_back(named ? element.GetText() : QString());
        }
    }
    const std::vector<QString> unique = UniqueKeyTips(tips, texts, panelTips);
    for (size_t i = 0; i < elements.size(); ++i)
        if (unique[i] != elements[i]->GetKeyTip())
            m_automaticKeyTips[elements[i]] = unique[i];
}

QString KVAppRibbonBar::KeyTipOf(const KVAppRibbonElement& element) const
{
    const auto found = m_automaticKeyTips.find(&element);
    return found != m_automaticKeyTips.end() ? found->second : element.GetKeyTip();
}

bool KVAppRibbonBar::HandleKeyTip(const QString& typed)
{
    if (m_keyTipMode == KeyTipMode::Off)
        return false;
    const QString text = m_keyTipTyped + typed.toLower();
    bool prefix = false;
    auto matches = [&](const QString& tip) {
        if (tip.isEmpty())
            return false;
        if (tip.compare(text, Qt::CaseInsensitive) == 0)
            return true;
        prefix = prefix || tip.startsWith(text, Qt::CaseInsensitive);
        return false;
    };
    if (m_keyTipMode == KeyTipMode::Categories) {
        for (const auto& category : m_categories)
            if (!category->GetTabRect().isEmpty() && matches(KeyTipOf(*category))) {
                SetActiveCategory(category.get());
                m_keyTipMode = KeyTipMode::Elements;
                m_keyTipTyped.clear();
                AssignAutomaticKeyTips();
                update();
                return true;
            }
        // The quick access toolbar's buttons are numbered from 1.
        for (size_t i = 0; i < m_quickButtons.size() && i < 9; ++i)
            if (!m_quickButtons[i]->GetRect().isEmpty() && matches(QString::number(i + 1))) {
                KVAppRibbonElement* button = m_quickButtons[i].get();
                StopKeyTips();
                if (button->IsEnabled())
                    Activate(button);
                return true;
            }
    } else if (m_active) {
        for (int p = 0; p < m_active->GetPanelCount(); ++p) {
            KVAppRibbonPanel& panel = *m_active->GetPanel(p);
            if (matches(panel.GetKeyTip())) {
                if (panel.IsCollapsed())
                    panel.ShowPopup(*this);
                StopKeyTips();
                return true;
            }
            for (int e = 0; e < panel.GetCount(); ++e) {
                KVAppRibbonElement* element = panel.GetElement(e);
                if (!element->GetRect().isEmpty() && matches(KeyTipOf(*element))) {
                    StopKeyTips();
                    if (element->IsEnabled())
                        Activate(element);
                    return true;
                }
            }
        }
    }
    m_keyTipTyped = prefix ? text : QString();
    return prefix;
}

void KVAppRibbonBar::DrawKeyTip(QPainter& painter, const QString& tip, const QPoint& at) const
{
    const QFontMetrics font(painter.font());
    const QRect box(at.x(), at.y(), font.horizontalAdvance(tip.toUpper()) + 6, font.height() + 2);
    painter.fillRect(box, QColor(0x40, 0x40, 0x40));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, tip.toUpper());
}

void KVAppRibbonBar::DrawKeyTips(QPainter& painter) const
{
    if (m_keyTipMode == KeyTipMode::Categories) {
        for (const auto& category : m_categories)
            if (!category->GetTabRect().isEmpty() && !KeyTipOf(*category).isEmpty())
                DrawKeyTip(painter, KeyTipOf(*category), category->GetTabRect().center() + QPoint(-4, 2));
        for (size_t i = 0; i < m_quickButtons.size() && i < 9; ++i)
            if (!m_quickButtons[i]->GetRect().isEmpty())
                DrawKeyTip(painter, QString::number(i + 1), m_quickButtons[i]->GetRect().center() + QPoint(-4, 2));
    } else if (m_keyTipMode == KeyTipMode::Elements && m_active) {
        for (int p = 0; p < m_active->GetPanelCount(); ++p) {
            const KVAppRibbonPanel& panel = *m_active->GetPanel(p);
            if (!panel.GetKeyTip().isEmpty())
                DrawKeyTip(painter, panel.GetKeyTip(), QPoint(panel.GetRect().center().x() - 6, panel.GetRect().bottom() - 4));
            for (int e = 0; e < panel.GetCount(); ++e) {
                const KVAppRibbonElement& element = *panel.GetElement(e);
                const QString tip = KeyTipOf(element);
                if (!element.GetRect().isEmpty() && !tip.isEmpty())
                    DrawKeyTip(painter, tip, element.GetRect().topLeft() + QPoint(2, 2));
            }
        }
    }
}

void KVAppRibbonBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Alt and the typed key tips are taken wherever the focus is in the bar's window: the
    // application sees a key before the focused window does.
    if (!m_filtered) {
        m_filtered = window();
        qApp->installEventFilter(this);
    }
}

bool KVAppRibbonBar::IsKeyForBar(QObject* watched) const
{
    // Once per key: where it is first delivered, and only inside the bar's own window.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    return target && watched == target && target->window() == window();
}

bool KVAppRibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsKeyForBar(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_altAlone = key->key() == Qt::Key_Alt;
        if (m_keyTipMode != KeyTipMode::Off) {
            if (key->key() == Qt::Key_Escape) {
                if (m_keyTipMode == KeyTipMode::Elements)
                    StartKeyTips();
                else
                    StopKeyTips();
                return true;
            }
            if (!key->text().isEmpty()) {
                if (!HandleKeyTip(key->text()))
                    StopKeyTips();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease && IsKeyForBar(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && m_altAlone && !key->isAutoRepeat()) {
            m_altAlone = false;
            if (m_keyTipMode == KeyTipMode::Off)
                StartKeyTips();
            else
                StopKeyTips();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress ||
               (event->type() == QEvent::WindowDeactivate && watched == window())) {
        // Alt held for a drag or a click is no Alt alone.
        m_altAlone = false;
        if (m_keyTipMode != KeyTipMode::Off)
            StopKeyTips();
    }
    return QWidget::eventFilter(watched, event);
}

QColor KVAppRibbonBar::TabTextColor() const
{
    if (!m_looks)
        return TextColor();
    QRect row;
    for (const auto& category : m_categories)
        row |= category->GetTabRect();
    row = row.isEmpty() ? QRect(0, 0, width(), 22) : QRect(0, row.top(), width(), row.height());
    // The background under the row changes with the look and the bar's size only.
    const kvp::VisualManager* look = &m_looks->Get();
    if (look != m_tabTextLook || row != m_tabTextRow || !m_tabText.isValid()) {
        m_tabTextLook = look;
        m_tabTextRow = row;
        m_tabText = ReadableBarTextColor(*look, *this, row);
    }
    return m_tabText;
}

void KVAppRibbonBar::DrawTabs(QPainter& painter) const
{
    // Tabs not shown lie on the bar's own background: light text on a dark one, dark on a light one.
    const QColor tabText = TabTextColor();
    for (const auto& category : m_categories) {
        const QRect tab = category->GetTabRect();
        if (tab.isEmpty())
            continue;
        if (category->GetContextId() != 0) {
            const QColor colour = ContextColor(category->GetContextColour());
            if (colour.isValid())
                painter.fillRect(QRect(tab.left(), 0, tab.width(), 3), colour);
        }
        if (category.get() == m_active) {
            // The active tab opens into its category, in the colour the category starts with.
            painter.setPen(FrameColor());
            painter.setBrush(CategoryColor());
            painter.drawRect(tab.adjusted(0, 0, -1, 2));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(TextColor());
        } else {
            painter.setPen(tabText);
        }
        const QString text = category->IsTruncated()
            ? painter.fontMetrics().elidedText(category->GetName(), Qt::ElideRight, tab.width() - 4)
            : category->GetName();
        painter.drawText(tab, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void KVAppRibbonBar::DrawCategory(QPainter& painter, const KVAppRibbonCategory& category) const
{
    const QRect area = category.GetRect();
    if (area.isEmpty())
        return;
    FillCategory(painter, area.adjusted(0, 0, 0, -1));
    painter.setPen(FrameColor());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    const QFontMetrics font(painter.font());
    for (int p = 0; p < category.GetPanelCount(); ++p) {
        const KVAppRibbonPanel& panel = *category.GetPanel(p);
        const QRect rect = panel.GetRect();
        if (panel.IsCollapsed()) {
            const_cast<KVAppRibbonPanel&>(panel).GetCollapseButton().Draw(painter, *this);
        } else {
            for (int e = 0; e < panel.GetCount(); ++e)
                panel.GetElement(e)->Draw(painter, *this);
            // The panel's name under its elements.
            painter.setPen(PanelCaptionColor());
            painter.drawText(QRect(rect.left(), rect.bottom() + 1, rect.width(), KVAppRibbonCategory::CaptionHeight(font)),
                             Qt::AlignCenter | Qt::TextSingleLine, panel.GetName());
        }
        if (p + 1 < category.GetPanelCount()) {
            const int x = rect.right() + KVAppRibbonCategory::kPanelGap / 2;
            painter.setPen(PanelSeparatorColor());
            painter.drawLine(x, rect.top() + 2, x, rect.bottom() + KVAppRibbonCategory::CaptionHeight(font));
        }
    }
}

void KVAppRibbonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

// ---- mouse ----

void KVAppRibbonBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    for (const auto& category : m_categories)
        if (!category->GetTabRect().isEmpty() && category->GetTabRect().contains(point)) {
            SetActiveCategory(category.get());
            return;
        }
    m_pressed = HitTest(point);
    if (m_pressed && m_pressed->IsEnabled()) {
        m_pressed->SetPressed(true);
        update(m_pressed->GetRect());
    } else {
        m_pressed = nullptr;
    }
}

void KVAppRibbonBar::mouseReleaseEvent(QMouseEvent* event)
{
    KVAppRibbonElement* pressed = m_pressed;
    m_pressed = nullptr;
    if (!pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    pressed->SetPressed(false);
    update(pressed->GetRect());
    const QPoint point = event->position().toPoint();
    if (pressed->GetRect().contains(point) && !pressed->OnClickAt(point))
        Activate(pressed);
    else if (m_commands)
        m_commands->UpdateAtIdle();
}

void KVAppRibbonBar::Activate(KVAppRibbonElement* element)
{
    if (element->GetKind() == KVAppRibbonElement::Kind::PanelButton) {
        if (KVAppRibbonPanel* panel = element->GetParentPanel())
            panel->ShowPopup(*this);
        return;
    }
    element->OnClick(mapToGlobal(element->GetRect().bottomLeft()));
    if (m_commands)
        m_commands->UpdateAtIdle();
}

void KVAppRibbonBar::mouseMoveEvent(QMouseEvent* event)
{
    SetHot(HitTest(event->position().toPoint()));
}

void KVAppRibbonBar::leaveEvent(QEvent* event)
{
    SetHot(nullptr);
    QWidget::leaveEvent(event);
}

void KVAppRibbonBar::SetHot(KVAppRibbonElement* hot)
{
    if (hot == m_hot)
        return;
    if (m_hot) {
        m_hot->SetHighlighted(false);
        update(m_hot->GetRect());
    }
    m_hot = hot;
    if (m_hot) {
        m_hot->SetHighlighted(true);
        update(m_hot->GetRect());
    }
}

void KVAppRibbonBar::ForgetRemovedElements()
{
    // Elements may have been removed (the Edit panel rebuilt, the toolbar changed): forget a
    // hot or pressed element that is gone.
    bool hotFound = false;
    bool pressedFound = false;
    auto check = [&](KVAppRibbonElement& element) {
        hotFound = hotFound || &element == m_hot;
        pressedFound = pressedFound || &element == m_pressed;
    };
    ForEachElement(check);
    for (const auto& category : m_categories)
        for (int p = 0; p < category->GetPanelCount(); ++p)
            check(category->GetPanel(p)->GetCollapseButton());
    if (!hotFound)
        m_hot = nullptr;
    if (!pressedFound)
        m_pressed = nullptr;
}

void KVAppRibbonBar::LetGoOfPointer()
{
    // A command run from a click changes the categories before the pointer moves again: an
    // element forgotten while lit would stay lit until the pointer crossed it once more.
    ForgetRemovedElements();
    SetHot(nullptr);
    if (m_pressed) {
        m_pressed->SetPressed(false);
        update(m_pressed->GetRect());
        m_pressed = nullptr;
    }
}

bool KVAppRibbonBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (KVAppRibbonElement* element = HitTest(help->pos())) {
            QString tip = element->GetToolTip().isEmpty() ? element->GetText() : element->GetToolTip();
            if (QAction* action = element->GetAction(); action && !action->toolTip().isEmpty() && element->GetToolTip().isEmpty())
                tip = action->toolTip();
            QToolTip::showText(help->globalPos(), tip, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}
