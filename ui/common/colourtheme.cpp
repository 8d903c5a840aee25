/*
 * Keeps one program-wide flag for the dark set, switches the application palette to match the
 * user's choice, and maps syntax colours written for a light page onto the current set. Until
 * apply has run, gDark is false and text and page return every colour unchanged. On the dark set,
 * text colours are lifted in lightness until they reach a contrast of 4.5 against the mapped page.
 */
#include "colourtheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool gDark = false;

// The desktop's palette as the program found it, before any choice changed it.
const QPalette& desktopPalette()
{
    // Captured on first use, which apply makes before any setPalette, so later calls still see the
    // desktop's own palette.
    static const QPalette palette = QApplication::palette();
    return palette;
}

// A window colour below half lightness makes the desktop count as dark.
bool desktopIsDark() { return desktopPalette().color(QPalette::Window).lightnessF() < 0.5; }

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(45, 45, 48), base(30, 30, 30), text(220, 220, 220), disabled(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, QColor(110, 170, 255));
    palette.setColor(QPalette::Highlight, QColor(38, 79, 120));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The style's standard light palette, or a default palette when there is no style.
QPalette lightPalette() { return QApplication::style() ? QApplication::style()->standardPalette() : QPalette(); }

double luminance(const QColor& colour)
{
    // Each sRGB channel is linearised before it is weighted.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The same hue and saturation at another lightness (0 to 1).
QColor withLightness(const QColor& colour, double lightness)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::clamp(lightness, 0.0, 1.0));
}

} // namespace

namespace ColourTheme {

bool apply(TEditorLook::Theme choice)
{
    const bool desktopDark = desktopIsDark();
    gDark = choice == TEditorLook::Theme::Dark || (choice == TEditorLook::Theme::FollowDesktop && desktopDark);
    // When the chosen set matches the desktop, the desktop's own palette comes back rather than a
    // built one; for example, choosing Light on a light desktop after Dark.
    if (gDark == desktopDark)
        QApplication::setPalette(desktopPalette());
    else
        QApplication::setPalette(gDark ? darkPalette() : lightPalette());
    return gDark;
}

bool isDark() { return gDark; }

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21, and two
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor page(const QColor& lightPage)
{
    if (!gDark || !lightPage.isValid())
        return lightPage;
    // White becomes a near-black; a tinted page keeps a little of its tint.
    const double lightness = lightPage.toHsl().lightnessF();
    // White, at lightness 1, becomes 0.12; a tint of lightness 0.9 becomes 0.15.
    return withLightness(lightPage, 0.12 + (1.0 - lightness) * 0.3);
}

QColor text(const QColor& lightText, const QColor& lightPage)
{
    if (!gDark || !lightText.isValid())
        return lightText;
    const QColor shownPage = page(lightPage.isValid() ? lightPage : QColor(Qt::white));
    // Dark text turns light: black gives a soft white, a deep blue a clear one.
    const double given = lightText.toHsl().lightnessF();
    // Black (0) starts at 0.85, a lightness of 0.3 starts at 0.7, and an already light 0.9 stays
    // at 0.9.
    double lightness = std::max(given, 0.85 - given * 0.5);
    QColor shown = withLightness(lightText, lightness);
    // Steps of 0.05 until the contrast reaches 4.5; withLightness clamps at 1, so the loop ends
    // even when 4.5 is never reached.
    while (contrast(shown, shownPage) < 4.5 && lightness < 1.0) {
        lightness += 0.05;
        shown = withLightness(lightText, lightness);
    }
    return shown;
}

} // namespace ColourTheme
