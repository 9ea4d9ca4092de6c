#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Where the lines of a label sit across its rect.
enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> kNames{"left", "center", "right"};
};

/// A line (or lines) of text in its entity's rect: wrapped at the rect's width, centred
/// vertically. Drawn with the DejaVu Sans faces; without a font it draws nothing.
class TextLabel : public Component, public AnimationTarget {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "TextLabel";

    /// What it says, UTF-8; line breaks start new lines.
    std::string Text;
    /// The font's size in canvas units.
    float FontSize = 32.0f;
    engine::Color Color = engine::Color::White();     ///< straight alpha
    TextAlignment Alignment = TextAlignment::Center;  ///< across the rect; lines align the same way
    bool Bold = false;                                ///< DejaVu Sans Bold instead of the regular face
    /// Takes pointer input like an image does; off by default so labels never block buttons.
    bool RaycastTarget = false;

    /// The settings scene files fill.
    static constexpr auto Settings() {
        return Fields(Field("Text", &TextLabel::Text), Field("FontSize", &TextLabel::FontSize).Within(1.0, 1024.0),
                      Field("Color", &TextLabel::Color), Field("Alignment", &TextLabel::Alignment),
                      Field("Bold", &TextLabel::Bold), Field("RaycastTarget", &TextLabel::RaycastTarget));
    }

    /// Takes the next serial.
    TextLabel();

    /// Replaces the text; the drawn texture is made again at the next draw.
    void SetText(std::string text) { Text = std::move(text); }

    /// Identifies this label among all labels ever made, for the UI's texture cache.
    std::uint64_t Serial() const { return serial_; }

    void SetAnimatedColor(engine::Color color) override { Color = color; }  ///< sets Color
    void SetAnimatedAlpha(float alpha) override { Color.a = alpha; }        ///< sets Color's alpha

private:
    std::uint64_t serial_;
};

}  // namespace engine
