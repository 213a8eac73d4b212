/*
 * Describes the settings menu as a tree of rows, turns the tree into a popup menu and shows it in
 * a side panel. toggleSettingsPanel creates the panel, which calls back for its content:
 * buildSettingsRows then has describeRows read the current settings and makeMenu convert the rows.
 * classifySettingsRow tells the panel how it should treat a chosen row, and the row's own action
 * changes the processor or the settings file and then informs the window through a hook. Rows are
 * matched by their label text, so labels and classification have to change together.
 */
#include "editor/SettingsMenu.h"

#include "editor/ControlAttachment.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/ProductInfo.h"

#include <BinaryData.h>

namespace P = ParameterIndex;

/** One row: an item with its tick and action, a sub-menu of rows, or a separator. */
struct SettingsMenu::Row
{
    enum class Kind
    {
        item,
        subMenu,
        separator
    };

    // A default row is a separator, which is what lets separator() return an empty initialiser.
    Kind kind = Kind::separator;
    // The row only points to its text, so the characters must outlive it; string literals do.
    const char* text = "";
    bool ticked = false;
    std::function<void()> action;
    std::vector<Row> rows;
    bool withGearIcon = false;

    static Row item (const char* text, bool ticked, std::function<void()> action)
    {
        // The fields are filled by position, so this and subMenu depend on the order in which the
        // members are declared.
        return { Kind::item, text, ticked, std::move (action), {}, false };
    }

    static Row item (const char* text, std::function<void()> action) { return item (text, false, std::move (action)); }

    static Row subMenu (const char* text, std::vector<Row> rows, bool withGearIcon = false)
    {
        return { Kind::subMenu, text, false, {}, std::move (rows), withGearIcon };
    }

    static Row separator() { return {}; }
};

SettingsMenu::SettingsMenu (SectionContext& c, Hooks h)
    : context (c)
    , hooks (std::move (h))
{
    menu.setLookAndFeel (context.processor.getCorvelLookAndFeel());
}

SettingsMenu::~SettingsMenu()
{
    // The panel goes first because its callbacks use this object and its menu. The panelClosed
    // hook is not called on this path.
    panel.reset();
    menu.setLookAndFeel (nullptr);
}

// Wraps a row's action in a check of the window. The check does not cover this object, which many
// of the actions capture, so it must stay alive as long as a row can still be chosen.
std::function<void()> SettingsMenu::act (std::function<void()> action) const
{
    // Every action runs later, from the panel: it checks that the window is still there.
    return [safeWindow = juce::Component::SafePointer<juce::Component> (&context.window), action]
    {
        if (safeWindow != nullptr)
            action();
    };
}

// Writes the parameter's present value back to it. The callers flip an extend setting first, so
// the write takes place with the new setting in force.
void SettingsMenu::rewriteParameter (int index)
{
    auto& p = context.parameter (index);
    ControlAttachment::write (p, p.getValue());
}

// Builds the thirteen rows from -30% to +30% for brightness or contrast. The tick needs an exact
// match: a current value of 0.1f ticks "+10%", while 0.12f ticks nothing.
std::vector<SettingsMenu::Row> SettingsMenu::percentSteps (float current, std::function<void (float)> choose)
{
    struct Step
    {
        const char* text;
        float value;
    };

    static constexpr Step steps[] { { "-30%", -0.3f }, { "-25%", -0.25f }, { "-20%", -0.2f }, { "-15%", -0.15f },
                                    { "-10%", -0.1f }, { "-5%", -0.05f },  { "0%", 0.0f },    { "+5%", 0.05f },
                                    { "+10%", 0.1f },  { "+15%", 0.15f },  { "+20%", 0.2f },  { "+25%", 0.25f },
                                    { "+30%", 0.3f } };

    std::vector<Row> rows;

    for (const auto& step : steps)
        rows.push_back (Row::item (step.text,
                                   std::equal_to<float>() (current, step.value),
                                   act ([choose, value = step.value] { choose (value); })));

    return rows;
}

std::vector<SettingsMenu::Row> SettingsMenu::describeRows()
{
    using L = Labels;
    namespace Keys = ProductInfo::Keys;
    auto& processor = context.processor;
    auto& settings = context.settings;

    // A hook the window has not set is skipped, so actions can call one without testing it first.
    const auto call = [] (const auto& hook, auto... args)
    {
        if (hook != nullptr)
            hook (args...);
    };

    // Maker-wide switches are read from the file as it is now.
    const auto readMakerSwitches = [&]
    {
        // Reading has a side effect: the acceleration switch from the file is also handed to the
        // processor. A key that is absent counts as on for notifications and as off for
        // acceleration.
        settings.loadMakerSettings();
        const auto notificationsOn = settings.getMakerBool (Keys::notificationsOn, true);
        processor.setAccelerateGui (settings.getMakerBool (Keys::accelerateGui, false));
        return notificationsOn;
    };

    const auto showDotTail = processor.getShowDotTail();
    const auto extendRate = processor.isExtendRate();
    const auto extendSmooth = processor.isExtendSmooth();
    // This has to run before the rows are made, since the acceleration row takes its tick from the
    // processor. The notifications row keeps the value read here and writes its opposite, so it
    // flips again only after the rows are rebuilt.
    const auto notificationsOn = readMakerSwitches();
    // The three size rows tick by range and not by exact value: a scale of 0.9 ticks the small
    // row, although choosing that row asks for 0.75. Below 0.5 or above 2.0 none is ticked.
    const auto scale = processor.getDesignScale();

    const auto setMakerBool = [this] (const char* key, bool value)
    {
        // The file is loaded again before the one key is changed, so that saving does not put back
        // older values of the other keys.
        context.settings.loadMakerSettings();
        context.settings.setMakerBool (key, value);
        context.settings.saveMakerSettings();
    };

    const auto setBrightness = [this, call] (float value)
    {
        // The value is stored before the hook runs, so whoever redraws in answer to it can read
        // the new one from the processor.
        context.processor.setBrightness (value);
        call (hooks.graphicsChanged);
    };

    const auto setContrast = [this, call] (float value)
    {
        context.processor.setContrast (value);
        call (hooks.graphicsChanged);
    };

    return {
        Row::subMenu (L::globalSettings,
                      { Row::item (L::showDotTail,
                                   showDotTail,
                                   act (
                                       [this, call]
                                       {
                                           // The state is read when the row is chosen, not when it
                                           // was built, so choosing the same row twice switches
                                           // the tail back.
                                           context.processor.setShowDotTail (! context.processor.getShowDotTail());
                                           call (hooks.showDotTailChanged);
                                       })) },
                      true),
        Row::separator(),
        Row::item (L::extendRate,
                   extendRate,
                   act (
                       [this]
                       {
                           context.processor.setExtendRate (! context.processor.isExtendRate());

                           // One setting covers all three LFO rates, so each of them is rewritten
                           // after the flip.
                           for (auto index : { P::vowelLfoRate, P::driftLfoRate, P::emphasisLfoRate })
                               rewriteParameter (index);
                       })),
        Row::item (L::extendSmooth,
                   extendSmooth,
                   act (
                       [this]
                       {
                           context.processor.setExtendSmooth (! context.processor.isExtendSmooth());
                           rewriteParameter (P::smooth);
                       })),
        Row::separator(),
        Row::subMenu (L::state,
                      { Row::item (L::copyState, act ([this] { context.processor.copyStateToClipboard(); })),
                        Row::item (L::pasteState, act ([this] { context.processor.pasteStateFromClipboard(); })) }),
        Row::separator(),
        Row::item (L::notifications,
                   notificationsOn,
                   act ([setMakerBool, notificationsOn] { setMakerBool (Keys::notificationsOn, ! notificationsOn); })),
        Row::item (L::swapMouseButtons,
                   processor.getSwapMouseButtons(),
                   act (
                       [this, call]
                       {
                           context.settings.loadMakerSettings();
                           // The new state is the opposite of what the processor holds, not of
                           // what the file holds; the file then follows the processor.
                           const auto swap = ! context.processor.getSwapMouseButtons();
                           context.processor.setSwapMouseButtons (swap);
                           context.settings.setMakerBool (Keys::swapMouseButtons, swap);
                           context.settings.saveMakerSettings();
                           call (hooks.swapMouseButtons, swap);
                       })),
        Row::separator(),
        Row::item (L::guiAcceleration,
                   processor.getAccelerateGui(),
                   act (
                       [this, call, setMakerBool]
                       {
                           const auto accelerate = ! context.processor.getAccelerateGui();
                           context.processor.setAccelerateGui (accelerate);
                           setMakerBool (Keys::accelerateGui, accelerate);
                           // The hook comes last, when the processor and the file already agree on
                           // the new state.
                           call (hooks.attachOpenGL, accelerate);
                       })),
        Row::subMenu (L::graphics,
                      { Row::subMenu (L::brightness, percentSteps (processor.getBrightness(), setBrightness)),
                        Row::subMenu (L::contrast, percentSteps (processor.getContrast(), setContrast)),
                        Row::separator(),
                        Row::item (L::reset,
                                   act (
                                       [this, call]
                                       {
                                           // Both values are back at 0 before the single hook
                                           // call, so the window is told once and not with only
                                           // one of them reset.
                                           context.processor.setBrightness (0.0f);
                                           context.processor.setContrast (0.0f);
                                           call (hooks.graphicsChanged);
                                       })) }),
        Row::subMenu (L::windowSize,
                      { Row::item (L::small,
                                   scale >= 0.5 && scale < 0.99,
                                   act ([this, call] { call (hooks.chooseWindowScale, 0.75); })),
                        Row::item (L::normal,
                                   scale >= 0.99 && scale <= 1.01,
                                   act ([this, call] { call (hooks.chooseWindowScale, 1.0); })),
                        Row::item (L::large,
                                   scale > 1.01 && scale <= 2.0,
                                   act ([this, call] { call (hooks.chooseWindowScale, 1.25); })) }),
        Row::separator(),
        Row::item (L::webPage, act ([this, call] { call (hooks.openWebsite); })),
        Row::item (L::about, act ([this, call] { call (hooks.showAbout); })),
    };
}

// Calls itself for each sub-menu, passing the icon colour down, so rows can be nested to any
// depth.
juce::PopupMenu SettingsMenu::makeMenu (const std::vector<Row>& rows, juce::Colour iconColour)
{
    juce::PopupMenu result;

    for (const auto& row : rows)
    {
        switch (row.kind)
        {
            case Row::Kind::item:
                result.addItem (row.text, true, row.ticked, row.action);
                break;

            case Row::Kind::subMenu:
            {
                std::unique_ptr<juce::Drawable> icon;

                if (row.withGearIcon)
                {
                    icon = juce::Drawable::createFromImageData (BinaryData::settings_gear_svg,
                                                                (size_t) BinaryData::settings_gear_svgSize);

                    // If the image cannot be read the sub-menu simply has no icon. Only pure black
                    // parts take the text colour; other colours in the drawing stay.
                    if (icon != nullptr)
                        icon->replaceColour (juce::Colour (0xFF000000), iconColour);
                }

                // The final 0 is the item's result id: with it the entry only opens its sub-menu
                // and cannot be chosen itself.
                result.addSubMenu (row.text, makeMenu (row.rows, iconColour), true, std::move (icon), false, 0);
                break;
            }

            case Row::Kind::separator:
                result.addSeparator();
                break;
        }
    }

    return result;
}

void SettingsMenu::buildSettingsRows()
{
    const auto rows = describeRows();
    // The colour is looked up on every build, so the icon follows a change of the window's label
    // colour.
    menu = makeMenu (rows, context.window.findColour (juce::Label::textColourId));
}

//==============================================================================
corvel::SettingsSidePanel::Behaviour SettingsMenu::classifySettingsRow (const juce::StringArray& path,
                                                                        const juce::PopupMenu::Item& item)
{
    using Panel = corvel::SettingsSidePanel;
    using L = Labels;

    const auto& text = item.text;

    // An empty path means a top-level row. A new switch added there must be listed here too, or
    // choosing it closes the panel.
    if (path.isEmpty())
    {
        // "Zoom and Scroll" is a switch wherever a menu names it, though this one does not.
        for (const char* toggle : { L::extendRate,
                                    L::extendSmooth,
                                    L::notifications,
                                    L::swapMouseButtons,
                                    L::guiAcceleration,
                                    "Zoom and Scroll" })
            if (text == toggle)
                return Panel::toggleSwitch;

        return Panel::closePanel;
    }

    // The last entry is the sub-menu that holds the row. For "+5%" under graphics and then
    // brightness it is the brightness label, which makes the row a tick choice.
    const auto& last = path[path.size() - 1];

    if (last == L::globalSettings && text == L::showDotTail)
        return Panel::toggleSwitch;

    if (last == L::brightness || last == L::contrast || last == L::windowSize)
        return Panel::tickChoice;

    // Reset has no tick of its own, so it is neither a switch nor a choice, but the panel stays
    // for further adjustments.
    if (last == L::graphics && text == L::reset)
        return Panel::keepOpen;

    return Panel::closePanel;
}

void SettingsMenu::toggleSettingsPanel()
{
    // A second call while the panel is open closes it and opens nothing.
    if (panel != nullptr)
    {
        closeSettingsPanel();
        return;
    }

    // Open popup menus and the window's other panels are closed before this one is created.
    juce::PopupMenu::dismissAllActiveMenus();

    if (hooks.closeOtherPanels != nullptr)
        hooks.closeOtherPanels();

    const juce::Component::SafePointer<juce::Component> safeWindow (&context.window);

    panel = std::make_unique<corvel::SettingsSidePanel> (
        [this, safeWindow]
        {
            // The window is tested before this object is touched; without a window the panel gets
            // an empty menu.
            if (safeWindow == nullptr)
                return juce::PopupMenu();

            // Rebuilt each time the panel asks, so the ticks show the settings as they are at that
            // moment.
            buildSettingsRows();
            return menu;
        },
        [] (const juce::StringArray& path, const juce::PopupMenu::Item& item)
        { return classifySettingsRow (path, item); },
        [] (int) {},
        [this, safeWindow]
        {
            if (safeWindow != nullptr)
                closeSettingsPanel();
        });

    panel->attachTo (context.window);
}

void SettingsMenu::closeSettingsPanel()
{
    // The panel is gone before the hook runs, so a toggle made from the hook would open a new one.
    // The hook is called even when no panel was open.
    panel.reset();

    if (hooks.panelClosed != nullptr)
        hooks.panelClosed();
}
