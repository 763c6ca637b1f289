/*
 * Builds the gallery screen in one pass: a canvas with a background, an audio object, a header and
 * five panels at fixed positions. The audio object is made before the panels because their
 * listeners share the GalleryAudio component on it. Live widgets are wired with listeners holding
 * weak references to the labels, images and sound they touch, so an event that arrives after one
 * of these is gone simply skips it. The endless fade and gauge tweens are not started while
 * building but from a StartHook on the last panel.
 */
#include "scenes/gallery/GalleryScene.h"

#include <fmt/format.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "scenes/common/StartHook.h"
#include "scenes/common/Widgets.h"
#include "scenes/gallery/GalleryAudio.h"
#include "services/ScrollRectSnapper.h"

namespace scenes {

using namespace engine;
using namespace gallery;

namespace {

constexpr float kMargin = 36;                      // screen edge to panel
constexpr float kPanelWidth = 1080 - 2 * kMargin;  // 1008
constexpr float kPad = 44;                         // panel edge to its content
constexpr float kInner = kPanelWidth - 2 * kPad;   // 920

// A dark rounded panel with a section heading; children go below y = 64.
GameObject* AddSection(GameObject& canvas, std::string name, std::string heading, float y,
                       float h) {
    // The panels are stacked by hand with gaps of 12: Buttons runs from 152 to 152 + 384 = 536,
    // Controls starts at 548, and Effects ends at 1790 + 118 = 1908. Making one taller means
    // moving every panel below it.
    GameObject* panel = AddBox(canvas, std::move(name), kMargin, y, kPanelWidth, h);
    AddImage(*panel, "UI/panel_dark.png");
    // Effects passes an empty heading because its widgets start at y = 17, where the title would
    // be.
    if (!heading.empty()) {
        GameObject* title = AddBox(*panel, "Heading", kPad, 22, kInner, 44);
        AddText(*title, std::move(heading),
                {30, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});
    }
    return panel;
}

void BuildHeader(GameObject& canvas) {
    GameObject* header = AddBox(canvas, "Header", 0, 0, 1080, 140);
    AddImage(*header, "UI/top_bar.png");
    GameObject* title = AddBox(*header, "Title", 0, 16, 1080, 72);
    AddText(*title, "Widget Gallery",
            {60, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Normal, "title"});
    GameObject* subtitle = AddBox(*header, "Subtitle", 0, 86, 1080, 36);
    AddText(*subtitle, "Moonlit Stories interface kit",
            {26, palette::kLavender, TextAnchor::MiddleCenter});
}

void BuildButtons(GameObject& canvas, GalleryAudio* audio) {
    GameObject* section = AddSection(canvas, "Buttons", "Buttons", 152, 384);
    // Two columns with a gap of 24 fill the inner width: (920 - 24) / 2 = 448. The right column
    // starts at 44 + 448 + 24 = 516 and ends at 964, which leaves the same 44 as on the left.
    const float w = (kInner - 24) / 2, h = 108;
    Button* tapMe = AddButton(*section, "TapMe", "UI/button_primary.png", "Tap me", palette::kCream,
                              kPad, 74, w, h);
    Button* pressed = AddButton(*section, "Pressed", "UI/button_secondary.png", "Pressed",
                                palette::kCream, kPad + w + 24, 74, w, h);
    // Always shows its pressed look, for comparison with the live button beside it.
    pressed->colors.normalColor = pressed->colors.highlightedColor = pressed->colors.pressedColor;
    Button* disabled = AddButton(*section, "Disabled", "UI/button_disabled.png", "Disabled",
                                 palette::kLavender, kPad, 196, w, h);
    disabled->interactable = false;
    disabled->colors.disabledColor = Color::White().WithAlpha(0.75f);
    Button* premium = AddButton(*section, "Premium", "UI/button_premium.png", "Premium",
                                palette::kGoldText, kPad + w + 24, 196, w, h);
    // The price with a gem after the word, the way paid choices show their cost.
    EnsureRectTransform(*premium->Object().Find("Label")).Stretch(16, 10, 150, 0);
    // The label's right inset of 150 keeps the word clear of the price. Inside the 448-wide button
    // the gem covers 298 to 342 and the number 348 to 428.
    GameObject* gem = AddBox(premium->Object(), "Gem", w - 150, 30, 44, 44);
    AddImage(*gem, "UI/Icons/ruby.png")->raycastTarget = false;
    GameObject* price = AddBox(premium->Object(), "Price", w - 100, 22, 80, 60);
    AddText(*price, "25", {40, palette::kGoldText, TextAnchor::MiddleLeft, FontStyle::Bold});

    GameObject* count = AddBox(*section, "TapCount", kPad, 316, kInner, 44);
    Text* countText =
        AddText(*count, "Not tapped yet", {30, palette::kLavender, TextAnchor::MiddleCenter});
    // The count has to outlive this function, so the listener shares ownership of it. The pointer
    // also lets the lambda change the number without being mutable, and copies of the listener
    // would still share one count.
    auto taps = std::make_shared<int>(0);
    WeakRef<Text> label(countText);
    WeakRef<GalleryAudio> sound(audio);
    tapMe->onClick.AddListener([taps, label, sound] {
        ++*taps;
        if (sound) sound->Click();
        if (label) label->text = fmt::format("Tapped {} time(s)", *taps);
    });
}

void BuildSlider(GameObject& section, float y, GalleryAudio* audio) {
    GameObject* caption = AddBox(section, "SliderCaption", kPad, y, 190, 64);
    AddText(*caption, "Volume", {30, palette::kCream});
    Slider* slider = AddSlider(section, "Slider", kPad + 190, y, 600, 64);
    // AddSlider makes a slider from 0 to 1, so the range is widened before the starting value of
    // 50 is set.
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->SetValueWithoutNotify(50);

    GameObject* value = AddBox(section, "SliderValue", kPad + 800, y, kInner - 800, 64);
    Text* valueText =
        AddText(*value, "50%", {30, palette::kCream, TextAnchor::MiddleRight, FontStyle::Bold});
    WeakRef<Text> label(valueText);
    WeakRef<GalleryAudio> sound(audio);
    slider->onValueChanged.AddListener([label, sound](float v) {
        // wholeNumbers keeps v integral, so the cast to int drops nothing: 73.0 shows as "73%".
        if (label) label->text = fmt::format("{}%", static_cast<int>(v));
        if (sound) sound->SetMusicLevel(v);
    });
    // The starting value was set without notifying, so the listener has not run; the mixer is
    // brought to the same 50 by hand. This call uses audio without a check, so BuildSlider needs a
    // real GalleryAudio.
    audio->SetMusicLevel(slider->value());
}

void BuildToggle(GameObject& section, float y, GalleryAudio* audio) {
    GameObject* caption = AddBox(section, "ToggleCaption", kPad, y, 190, 80);
    AddText(*caption, "Music", {30, palette::kCream});
    GameObject* o = AddBox(section, "Toggle", kPad + 190, y, 144, 80);
    Image* back = AddImage(*o, "UI/toggle_off.png");
    GameObject* on = AddFill(*o, "On");
    Image* onImage = AddImage(*on, "UI/toggle_on.png");
    onImage->raycastTarget = false;
    // The knob is built at its "on" end, in step with the "On" text below and with GalleryAudio,
    // whose musicOn starts true. Changing the starting state means changing all of these together.
    GameObject* knob = AddBox(*o, "Knob", 72, 8, 64, 64);
    AddImage(*knob, "UI/toggle_knob.png")->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = back;
    // The "on" picture lies over the "off" one, and the toggle shows or hides it with its state;
    // the listener below only has to handle the text, the sound and the knob.
    toggle->graphic = onImage;

    GameObject* state = AddBox(section, "ToggleState", kPad + 360, y, 200, 80);
    Text* stateText =
        AddText(*state, "On", {30, palette::kCream, TextAnchor::MiddleLeft, FontStyle::Bold});
    WeakRef<Text> label(stateText);
    WeakRef<RectTransform> knobRect(&EnsureRectTransform(*knob));
    WeakRef<GalleryAudio> sound(audio);
    toggle->onValueChanged.AddListener([label, knobRect, sound](bool isOn) {
        if (label) label->text = isOn ? "On" : "Off";
        if (sound) sound->SetMusicOn(isOn);
        // AddBox measures y downwards while anchoredPosition grows upwards, so the knob's y of 8
        // is -8 here. Either end leaves a margin of 8: x = 8 when off, and 72 + 64 = 136 of 144
        // when on.
        if (knobRect)
            Tween::AnchorPos(knobRect.Get(), {isOn ? 72.0f : 8.0f, -8.0f}, 0.18f)
                .SetEase(Ease::OutCubic);
    });
}

void BuildInput(GameObject& section, float y) {
    GameObject* o = AddBox(section, "Field", kPad, y, kInner, 96);
    Image* back = AddImage(*o, "UI/input_field.png");
    GameObject* textObject = AddFill(*o, "Text", 32, 8, 32, 8);
    Text* text = AddText(*textObject, "", {34, palette::kPlum});
    // The name stays on one line instead of wrapping inside the 96-tall field.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // The placeholder has the same insets as the typed text, so both begin at the same spot.
    GameObject* placeholderObject = AddFill(*o, "Placeholder", 32, 8, 32, 8);
    Text* placeholder = AddText(*placeholderObject, "Type your name…",
                                {34, palette::kMuted, TextAnchor::MiddleLeft, FontStyle::Italic});
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = back;
    field->textComponent = text;
    field->placeholder = placeholder;
    field->characterLimit = 24;

    GameObject* echo = AddBox(section, "Echo", kPad, y + 106, kInner, 40);
    Text* echoText =
        AddText(*echo, "Hello, stranger!", {30, palette::kLavender, TextAnchor::MiddleLeft});
    WeakRef<Text> label(echoText);
    // Runs on each edit, not only when editing ends, so clearing the field brings the stranger
    // greeting back at once.
    field->onValueChanged.AddListener([label](const std::string& name) {
        if (label)
            label->text = name.empty() ? "Hello, stranger!" : fmt::format("Hello, {}!", name);
    });
}

void BuildControls(GameObject& canvas, GalleryAudio* audio) {
    GameObject* section = AddSection(canvas, "Controls", "Controls", 548, 414);
    // The rows are placed by hand within the panel's 414: slider 74 to 138, toggle 150 to 230,
    // field 244 to 340, and the greeting, 106 below the field's top, 350 to 390.
    BuildSlider(*section, 74, audio);
    BuildToggle(*section, 150, audio);
    BuildInput(*section, 244);
}

// One story card. The picture is a path in the content folder that may be absent; the strings are
// literals, so the pointers stay valid for the whole run.
struct PageInfo {
    const char* picture;
    const char* title;
    const char* subtitle;
};

void BuildPages(GameObject& canvas) {
    GameObject* section = AddSection(canvas, "Pages", "Stories", 974, 446);
    const float pageW = kInner, pageH = 300;
    GameObject* view = AddBox(*section, "View", kPad, 74, pageW, pageH);
    auto* viewBack = AddImage(*view, "", Color::Clear());  // catches drags between cards
    (void)viewBack;
    GameObject* viewport = AddFill(*view, "Viewport");
    viewport->AddComponent<RectMask2D>();
    // Three pages of 920 make the content 2760 wide. The 3 here, the size of kPages, both loops
    // and contentElementCount have to change together, as does the "Page 1 of 3" text.
    GameObject* content = AddBox(*viewport, "Content", 0, 0, pageW * 3, pageH);

    static const PageInfo kPages[3] = {
        {"remote/bg/cafe.png", "Café Date", "Chapter 1 · Romance"},
        {"remote/bg/beach_sunset.png", "Sunset Promise", "Chapter 2 · Drama"},
        {"remote/bg/park_spring.png", "Spring Letters", "Chapter 3 · Slice of life"},
    };
    ContentFolder* files = World::Current().services.content;
    for (int i = 0; i < 3; ++i) {
        const PageInfo& info = kPages[i];
        // Cards are spaced a full page width apart but are 16 narrower, so each rests with 8 free
        // on both sides: they start at 8, 928 and 1848. The pitch has to stay equal to the pageW
        // given to MakePagedRow, or the cards would drift off centre from page to page.
        GameObject* page =
            AddBox(*content, fmt::format("Page{}", i + 1), pageW * i + 8, 0, pageW - 16, pageH);
        AddImage(*page, "UI/panel_light.png");
        // Inset past the card's rounded corners, so the square picture never pokes out.
        GameObject* picture = AddBox(*page, "Picture", 26, 26, 210, pageH - 52);
        // A missing picture, or no content folder at all, gives an empty path, which AddImage
        // turns into a flat lavender block, so the card keeps its layout.
        bool present = files && files->Exists(info.picture);
        Image* image = AddImage(*picture, present ? info.picture : "", palette::kLavender);
        // A flat block may have no sprite, hence the check. With the size set to 1620 x 1920,
        // keeping the aspect inside the 210 x 248 box gives about 209 x 248, so the picture nearly
        // fills it.
        if (image->sprite) image->sprite->pixelSize = {1620, 1920};
        image->preserveAspect = true;
        image->raycastTarget = false;
        GameObject* title = AddBox(*page, "Title", 268, 44, pageW - 320, 56);
        AddText(*title, info.title,
                {44, palette::kPlum, TextAnchor::MiddleLeft, FontStyle::Normal, "title"});
        GameObject* subtitle = AddBox(*page, "Subtitle", 268, 106, pageW - 320, 40);
        AddText(*subtitle, info.subtitle, {28, palette::kMuted});
        AddButton(*page, "Read", "UI/button_primary.png", "Read", palette::kCream, 268, 176, 240,
                  88);
    }

    // No dots object is passed, so the row makes none itself; the dots are built below under the
    // fixed names Dot1 to Dot3 and handed to the snapper.
    ScrollRectSnapper* snap = MakePagedRow(*view, *viewport, *content, pageW);
    snap->contentElementCount = 3;
    snap->dotOn = SpriteOf("UI/page_dot_on.png");
    snap->dotOff = SpriteOf("UI/page_dot_off.png");
    // Three dots of 24 at a pitch of 44 span 2 * 44 + 24 = 112. The box starts at 460 + 44 - 56 =
    // 448, which centres it at 504, half the panel's width.
    GameObject* dots = AddBox(*section, "Dots", kInner / 2 + kPad - 56, 390, 112, 32);
    for (int i = 0; i < 3; ++i) {
        GameObject* dot = AddBox(*dots, fmt::format("Dot{}", i + 1), i * 44.0f, 4, 24, 24);
        Image* dotImage = AddImage(*dot, "UI/page_dot_off.png");
        dotImage->raycastTarget = false;
        // The dots are added in page order, so that a dot's index is its page's index. All start
        // with the "off" picture; the snapper has both pictures to tell them apart.
        snap->dots.emplace_back(dotImage);
    }
    GameObject* pageLabel = AddBox(*section, "PageLabel", kPad, 384, kInner, 44);
    // The snapper gets this label to keep up to date; the text given here is what stands before
    // its first update. The label shares the dots' row but is aligned to the right, clear of them.
    snap->label =
        AddText(*pageLabel, "Page 1 of 3", {26, palette::kLavender, TextAnchor::MiddleRight});
}

void BuildText(GameObject& canvas) {
    GameObject* section = AddSection(canvas, "Text", "Text", 1432, 346);
    GameObject* rich = AddBox(*section, "RichText", kPad, 72, kInner, 50);
    // The tags are part of the string and are parsed by the text component. The size tag's 44
    // stands against a base size of 30, and the row is 50 tall to hold it.
    AddText(
        *rich,
        "<b>Bold</b>, <i>italic</i>, <u>underlined</u>, <s>struck</s>, "
        "<color=#F06292>pink</color>, <color=#FFD54F>gold</color> and <size=44>big</size> words",
        {30, palette::kCream});
    GameObject* languages = AddBox(*section, "Languages", kPad, 124, kInner, 44);
    AddText(*languages, "Привет, мир! Crème brûlée, Ångström",
            {30, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Italic});
    GameObject* paragraph = AddBox(*section, "Paragraph", kPad, 174, kInner, 150);
    // Unlike the single lines above, this text starts at the top of its box and wraps within 920,
    // so its 150 of height has to hold every line at size 25.
    Text* p = AddText(*paragraph,
                      "The rain had stopped by the time she reached the café. Through the fogged "
                      "window she saw him waiting at their old table, two cups already poured, one "
                      "of them growing cold. She hesitated at the door, fingers on the handle, and "
                      "wondered whether some stories are better left unfinished.",
                      {25, palette::kLavender, TextAnchor::UpperLeft});
    p->lineSpacing = 1.05f;
}

void BuildEffects(GameObject& canvas, GalleryAudio* audio) {
    GameObject* section = AddSection(canvas, "Effects", "", 1790, 118);
    // A badge that breathes in and out for as long as the screen is open.
    GameObject* fader = AddBox(*section, "Fader", kPad - 8, 19, 280, 80);
    // The group's alpha covers everything below the fader, so one tween fades the badge and its
    // text together.
    auto* group = fader->AddComponent<CanvasGroup>();
    GameObject* badge = AddFill(*fader, "Badge");
    AddImage(*badge, "UI/name_tag.png");
    AddLabel(*badge, "Label", "Fading…",
             {30, palette::kCream, TextAnchor::MiddleCenter, FontStyle::Bold});

    // The heart fills and empties like an affection gauge.
    GameObject* heart = AddBox(*section, "Heart", 376, 17, 84, 84);
    AddImage(*heart, "UI/heart_empty.png")->raycastTarget = false;
    GameObject* fill = AddFill(*heart, "Fill");
    Image* fillImage = AddImage(*fill, "UI/heart_fill.png");
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Vertical;
    fillImage->fillOrigin = 0;
    // The fill starts empty, in agreement with the "0%" label, until the tween in the hook takes
    // over both.
    fillImage->fillAmount = 0;
    fillImage->raycastTarget = false;
    GameObject* heartValue = AddBox(*section, "HeartValue", 474, 19, 150, 80);
    Text* heartText =
        AddText(*heartValue, "0%", {30, palette::kPink, TextAnchor::MiddleLeft, FontStyle::Bold});

    Button* burst = AddButton(*section, "Burst", "UI/button_secondary.png", "Burst",
                              palette::kCream, kInner + kPad - 252, 17, 260, 84);
    // The emitter sits at the centre of the Burst button: the button covers 712 to 972 and is 84
    // tall from y = 17, so its middle is at (842, 59). Moving the button means moving this too.
    GameObject* sparkles = AddBox(*section, "Sparkles", kInner + kPad - 122, 59, 1, 1);
    auto* particles = sparkles->AddComponent<ParticleSystem>();
    particles->texture = "Particles/star.png";
    // Without playing on awake or looping, the particles wait for a click and each click gives one
    // finite shower.
    particles->main.playOnAwake = false;
    particles->main.looping = false;
    particles->main.duration = 1;
    particles->main.startLifetime = {0.7f, 1.3f};
    particles->main.startSpeed = {380, 900};
    particles->main.startSize = {28, 56};
    particles->main.startRotation = {0, 360};
    particles->main.startColor = MinMaxColor(palette::kPink, Color::FromHex(0xFFD54F));
    particles->main.gravity = {0, -1100};
    // Nothing is emitted continuously; the burst supplies the particles.
    particles->emission.rateOverTime = 0;
    particles->emission.bursts = {Burst{0, 36, 1, 0.01f, 1}};
    particles->shape.shape = ParticleShape::Cone;
    particles->shape.angle = 40;
    particles->shape.radius = 60;
    particles->colorOverLifetime.enabled = true;
    // Particles stay opaque for the first 70% of their life and then fade out: at 85% the alpha is
    // half.
    particles->colorOverLifetime.color.keys = {
        {0, Color::White()}, {0.7f, Color::White()}, {1, Color::White().WithAlpha(0)}};
    particles->sizeOverLifetime.enabled = true;
    // Each particle swells from 0.6 to full size in the first fifth of its life, then shrinks to
    // 0.4.
    particles->sizeOverLifetime.size.keys = {{0, 0.6f}, {0.2f, 1}, {1, 0.4f}};
    particles->rotationOverLifetime.enabled = true;
    particles->rotationOverLifetime.angularVelocity = {-240, 240};
    WeakRef<ParticleSystem> emitter(particles);
    WeakRef<GalleryAudio> sound(audio);
    burst->onClick.AddListener([emitter, sound] {
        if (emitter) emitter->Play();
        if (sound) sound->Pop();
    });

    auto* hook = section->AddComponent<StartHook>();
    WeakRef<Image> gauge(fillImage);
    WeakRef<Text> gaugeLabel(heartText);
    // Both tweens run for ever and turn back at each end. The badge takes 1.2 s down to 0.15 and
    // 1.2 s back; the gauge takes 2 s each way. Adding 0.5 before the cast rounds the label to the
    // nearest percent, so 0.496 shows 50 rather than 49. SetTarget names the fill image as the
    // object the gauge tween belongs to.
    hook->onStart = [group, gauge, gaugeLabel] {
        Tween::Fade(group, 0.15f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        Tween::FromTo(
            [gauge, gaugeLabel](float v) {
                if (gauge) gauge->fillAmount = v;
                if (gaugeLabel)
                    gaugeLabel->text = fmt::format("{}%", static_cast<int>(v * 100 + 0.5f));
            },
            0, 1, 2.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(gauge.Get());
    };
}

// Puts the GalleryAudio and its two sources on one object. The component comes first because both
// sources point at groups inside its mixer, which therefore has to outlive them. Clips that are
// not found stay null, and GalleryAudio then plays nothing for them.
GalleryAudio* BuildAudio(GameObject& canvas) {
    GameObject* o = canvas.AddChild("Audio");
    auto* audio = o->AddComponent<GalleryAudio>();
    auto* music = o->AddComponent<AudioSource>();
    music->clip = GalleryAudio::ClipIfPresent("Sounds/bgm/library.ogg");
    music->outputAudioMixerGroup = &audio->mixer.MusicGroup();
    music->loop = true;
    music->volume = 0.7f;
    music->playOnAwake = false;  // GalleryAudio starts it once the scene runs
    auto* effects = o->AddComponent<AudioSource>();
    effects->outputAudioMixerGroup = &audio->mixer.EffectsGroup();
    effects->playOnAwake = false;
    audio->music = music;
    audio->effects = effects;
    audio->click = GalleryAudio::ClipIfPresent("Sounds/sfx/uiclick.ogg");
    audio->pop = GalleryAudio::ClipIfPresent("Sounds/sfx/pop.ogg");
    return audio;
}

}  // namespace

void BuildGalleryScene(GameObject& root) {
    GameObject* canvasObject = root.AddChild("Canvas");
    canvasObject->AddComponent<Canvas>();
    // The background goes in ahead of the panels so that they are drawn over it, and it takes no
    // raycasts.
    GameObject* background = AddFill(*canvasObject, "Background");
    AddImage(*background, "", palette::kBackground)->raycastTarget = false;
    GalleryAudio* audio = BuildAudio(*canvasObject);
    BuildHeader(*canvasObject);
    BuildButtons(*canvasObject, audio);
    BuildControls(*canvasObject, audio);
    BuildPages(*canvasObject);
    BuildText(*canvasObject);
    BuildEffects(*canvasObject, audio);
}

}  // namespace scenes
