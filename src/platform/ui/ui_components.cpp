/*
 * Tells the component registry which JSON keys each UI component accepts and how a value reaches
 * the object. Plain members are bound by member pointer; where a setter has to run, a name must
 * become an enum value or an object has to be taken apart, a small reader does the work and
 * returns whether it succeeded. Two templates add the keys shared by graphics and by selectable
 * controls, so Image and Text, and likewise Button and Slider, take the same ones.
 */
#include "platform/ui/ui_components.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/content/content_read.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/enum_field.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/safe_area.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/shine_effect.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace engine::ui {

namespace {

// The type of a member function that takes one vec2, so that a setter can be passed as a value.
template <class T>
using Setter = void (T::*)(glm::vec2);

// Builds a reader from a setter. The member pointer is captured by value because the returned
// lambda outlives this call. The setter runs after the JSON has been read with success, so a bad
// value leaves the component as it was.
template <class T>
auto Vec2Setter(Setter<T> set) {
    return [set](T& c, const Json& j, FieldContext& ctx, std::string& err) {
        glm::vec2 v;
        if (!FieldCodec<glm::vec2>::Read(j, v, ctx, err)) return false;
        (c.*set)(v);
        return true;
    };
}

// Adds the keys that come from Graphic to the builder of a derived component. It works on the
// caller's builder, so the caller can go on adding its own keys.
template <class T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
    // The address of a base class member has a base class type; the cast turns it into a member
    // pointer of T, the type the builder is made for.
    b.Field("color", static_cast<glm::vec4 T::*>(&Graphic::color))
        .Custom("raycastTarget", [](T& g, const Json& j, FieldContext& ctx, std::string& err) {
            bool catches = true;
            if (!FieldCodec<bool>::Read(j, catches, ctx, err)) return false;
            // Text switches this off in its constructor, so a label needs an explicit true in its
            // data to become a raycast target, while false there changes nothing.
            g.SetRaycastTarget(catches);
            return true;
        });
}

// Adds the keys shared by Button and Slider. The readers take T and reach the Selectable members
// through inheritance, so a type that does not derive from Selectable fails to compile.
template <class T>
void SelectableFields(ComponentRegistry::Builder<T>& b) {
    using S = Selectable;
    b.Custom("interactable",
             [](T& s, const Json& j, FieldContext& ctx, std::string& err) {
                 bool v = true;
                 if (!FieldCodec<bool>::Read(j, v, ctx, err)) return false;
                 s.SetInteractable(v);
                 return true;
             })
        .Custom("transition",
                [](T& s, const Json& j, FieldContext&, std::string& err) {
                    // The strings are the authored spelling and the enum values are what the code
                    // uses, so changing a string here breaks data that holds the old one.
                    return ReadEnum(j, s.transition,
                                    {{"None", S::Transition::None},
                                     {"ColorTint", S::Transition::ColorTint},
                                     {"Animation", S::Transition::Animation}},
                                    err);
                })
        .Field("targetGraphic", static_cast<Ref<Graphic> T::*>(&S::targetGraphic))
        .Custom("colors",
                [](T& s, const Json& j, FieldContext& ctx, std::string& err) {
                    // The comma operator sets the message and then yields false, so one statement
                    // both reports and fails.
                    if (!j.is_object()) return err = "expected an object", false;
                    ColorBlock& c = s.colors;
                    // Pairs each key with the address of its colour so that one loop can read the
                    // four. An absent key leaves the current colour, which allows an object with
                    // just pressedColor.
                    const std::pair<const char*, glm::vec4*> cols[] = {
                        {"normalColor", &c.normalColor},
                        {"highlightedColor", &c.highlightedColor},
                        {"pressedColor", &c.pressedColor},
                        {"disabledColor", &c.disabledColor}};
                    // The key is put in front of the codec's message, so the error tells which
                    // colour was bad.
                    for (auto [name, dst] : cols)
                        if (j.contains(name) && !FieldCodec<glm::vec4>::Read(j[name], *dst, ctx, err))
                            return err = std::string(name) + ": " + err, false;
                    if (j.contains("colorMultiplier") &&
                        !FieldCodec<float>::Read(j["colorMultiplier"], c.colorMultiplier, ctx, err))
                        return false;
                    if (j.contains("fadeDuration") &&
                        !FieldCodec<float>::Read(j["fadeDuration"], c.fadeDuration, ctx, err))
                        return false;
                    return true;
                })
        .Custom("animationTriggers", [](T& s, const Json& j, FieldContext&, std::string& err) {
            if (!j.is_object()) return err = "expected an object", false;
            AnimationTriggers& a = s.animationTriggers;
            // The present value is passed as the fallback for a trigger that is not mentioned.
            // These reads take no err, so once the JSON is an object this reader reports success.
            a.normalTrigger = ReadMemberOr(j, "normalTrigger", a.normalTrigger, "animationTriggers");
            a.highlightedTrigger =
                ReadMemberOr(j, "highlightedTrigger", a.highlightedTrigger, "animationTriggers");
            a.pressedTrigger = ReadMemberOr(j, "pressedTrigger", a.pressedTrigger, "animationTriggers");
            a.disabledTrigger = ReadMemberOr(j, "disabledTrigger", a.disabledTrigger, "animationTriggers");
            return true;
        });
}

}  // namespace

// The strings given here are the authored names and need not match the C++ ones: the key
// imageType, for example, fills the member type.
void RegisterUiComponents(ComponentRegistry& r) {
    // These keys go through setters instead of member pointers, so the component's own code runs
    // for each value that is read.
    r.Register<RectTransform>("RectTransform")
        .Custom("anchorMin", Vec2Setter<RectTransform>(&RectTransform::SetAnchorMin))
        .Custom("anchorMax", Vec2Setter<RectTransform>(&RectTransform::SetAnchorMax))
        .Custom("pivot", Vec2Setter<RectTransform>(&RectTransform::SetPivot))
        .Custom("anchoredPosition", Vec2Setter<RectTransform>(&RectTransform::SetAnchoredPosition))
        .Custom("sizeDelta", Vec2Setter<RectTransform>(&RectTransform::SetSizeDelta))
        .Custom("offsetMin", Vec2Setter<RectTransform>(&RectTransform::SetOffsetMin))
        .Custom("offsetMax", Vec2Setter<RectTransform>(&RectTransform::SetOffsetMax));
    r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Register<CanvasScaler>("CanvasScaler")
        .Custom("uiScaleMode",
                [](CanvasScaler& s, const Json& j, FieldContext&, std::string& err) {
                    return ReadEnum(j, s.uiScaleMode,
                                    {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                     {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}},
                                    err);
                })
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // No keys are registered: the component is named in the data without settings of its own.
    r.Register<RectMask>("RectMask");
    r.Register<ShineEffect>("ShineEffect")
        .Field("effectFactor", &ShineEffect::effectFactor)
        .Field("width", &ShineEffect::width)
        .Field("brightness", &ShineEffect::brightness);

    // The builder is kept in a variable because the shared helper takes it by reference; Image's
    // own keys are then added to the same builder.
    auto image = r.Register<Image>("Image");
    GraphicFields(image);
    // "type" names the component in templates, so the image type is authored as "imageType".
    image.Field("sprite", &Image::sprite)
        .Custom("imageType",
                [](Image& i, const Json& j, FieldContext&, std::string& err) {
                    return ReadEnum(j, i.type,
                                    {{"Simple", Image::Type::Simple},
                                     {"Sliced", Image::Type::Sliced},
                                     {"Filled", Image::Type::Filled}},
                                    err);
                })
        .Custom("fillMethod",
                [](Image& i, const Json& j, FieldContext&, std::string& err) {
                    return ReadEnum(j, i.fillMethod,
                                    {{"Horizontal", Image::FillMethod::Horizontal},
                                     {"Vertical", Image::FillMethod::Vertical},
                                     {"Radial360", Image::FillMethod::Radial360}},
                                    err);
                })
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Custom("fillAmount",
                [](Image& i, const Json& j, FieldContext& ctx, std::string& err) {
                    float v = 1.0f;
                    if (!FieldCodec<float>::Read(j, v, ctx, err)) return false;
                    // Reached after a successful read, so a bad value leaves the fill amount as it
                    // was.
                    i.SetFillAmount(v);
                    return true;
                })
        .Field("preserveAspect", &Image::preserveAspect);

    auto text = r.Register<Text>("Text");
    GraphicFields(text);
    // Direct writes are enough for these keys: Text compares its members with those of the last
    // layout before it draws, so a change is noticed without a setter.
    text.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Custom("alignment",
                [](Text& t, const Json& j, FieldContext&, std::string& err) {
                    using A = Text::Alignment;
                    // The numbers behind these names matter to Text, which splits them into column
                    // and row: LowerLeft is 6, so column 0 and row 2. The data holds the name, not
                    // the number.
                    return ReadEnum(j, t.alignment,
                                    {{"UpperLeft", A::UpperLeft},
                                     {"UpperCenter", A::UpperCenter},
                                     {"UpperRight", A::UpperRight},
                                     {"MiddleLeft", A::MiddleLeft},
                                     {"MiddleCenter", A::MiddleCenter},
                                     {"MiddleRight", A::MiddleRight},
                                     {"LowerLeft", A::LowerLeft},
                                     {"LowerCenter", A::LowerCenter},
                                     {"LowerRight", A::LowerRight}},
                                    err);
                })
        .Field("wrap", &Text::wrap)
        .Field("richText", &Text::richText)
        .Field("lineSpacing", &Text::lineSpacing);

    auto button = r.Register<Button>("Button");
    SelectableFields(button);

    auto slider = r.Register<Slider>("Slider");
    SelectableFields(slider);
    slider.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Custom("direction",
                [](Slider& s, const Json& j, FieldContext&, std::string& err) {
                    using D = Slider::Direction;
                    return ReadEnum(j, s.direction,
                                    {{"LeftToRight", D::LeftToRight},
                                     {"RightToLeft", D::RightToLeft},
                                     {"BottomToTop", D::BottomToTop},
                                     {"TopToBottom", D::TopToBottom}},
                                    err);
                })
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Custom("value", [](Slider& s, const Json& j, FieldContext& ctx, std::string& err) {
            float v = 0;
            if (!FieldCodec<float>::Read(j, v, ctx, err)) return false;
            // The value is read into a local first and handed over through the setter, so a failed
            // read leaves the slider untouched.
            s.SetValueWithoutNotify(v);
            return true;
        });

    // The movement type is converted from its name; the other keys are written straight to their
    // members.
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Custom("movementType",
                [](ScrollRect& s, const Json& j, FieldContext&, std::string& err) {
                    using M = ScrollRect::MovementType;
                    return ReadEnum(
                        j, s.movementType,
                        {{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}},
                        err);
                })
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("elasticPower", &ScrollRect::elasticPower)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);

    r.Register<SafeAreaFitter>("SafeAreaFitter").Field("offset", &SafeAreaFitter::offset);

    r.Register<EventSystem>("EventSystem").Field("dragThreshold", &EventSystem::dragThreshold);
}

}  // namespace engine::ui
