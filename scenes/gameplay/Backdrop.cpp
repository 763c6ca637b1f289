#include "scenes/gameplay/Backdrop.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "scenes/common/Widgets.h"
#include "story/BackgroundManager.h"

namespace scenes {

using namespace engine;
using BGState = BackgroundManager::BGState;

namespace {

// Where the picture rests in each position: a horizontal offset of its centre from
// the screen's centre and a scale about that centre. The far positions show one edge
// of the picture; the slight ones are the nudges that follow the speakers.
struct Pose {
    BGState state;
    const char* name;
    float x;
    float scale;
};

constexpr float kSlack = (kBackdropWidth - 1080) / 2;  // 270: the farthest the picture can go
constexpr float kNudge = 130;
constexpr float kZoom = 1.2f;
// "Zoomed out" is the full picture, reached by pulling back from this close-up.
constexpr float kZoomOutFrom = 1.25f;

constexpr std::array<Pose, 7> kPoses = {{
    {BGState::Centre, "Centre", 0, 1},
    {BGState::Left, "Left", kNudge, 1},
    {BGState::Right, "Right", -kNudge, 1},
    {BGState::LeftMost, "LeftMost", kSlack, 1},
    {BGState::RightMost, "RightMost", -kSlack, 1},
    {BGState::ZoomedIn, "ZoomedIn", 0, kZoom},
    {BGState::ZoomedOut, "ZoomedOut", 0, 1},
}};

// How far the picture's centre may move at a scale before an edge of the screen shows.
float EdgeAt(float scale) {
    return (kBackdropWidth * scale - 1080) / 2;
}

AnimationClip PoseClip(const std::string& name, float x, float scale) {
    AnimationClip clip(name);
    clip.AddTrack(AnimProperty::AnchoredPositionX).Key(0, x);
    clip.AddTrack(AnimProperty::LocalScale).Key(0, Vec2{scale, scale});
    return clip;
}

// The move from one resting position to another.
AnimationClip MoveClip(const Pose& from, const Pose& to) {
    // Nudges are quick and gentle; the entrances (far shifts, zooms) glide while the
    // picture fades in. "Zoomed out" starts from the close-up whatever came before.
    float length = 0.6f;
    Ease ease = Ease::InOutSine;
    float startX = from.x, startScale = from.scale;
    switch (to.state) {
        case BGState::LeftMost:
        case BGState::RightMost:
            length = 1.4f;
            ease = Ease::OutCubic;
            break;
        case BGState::ZoomedIn:
            length = 2.4f;
            break;
        case BGState::ZoomedOut:
            length = 2.4f;
            ease = Ease::OutCubic;
            startX = 0;
            startScale = kZoomOutFrom;
            break;
        default:
            break;
    }
    AnimationClip clip(std::string(from.name) + " to " + to.name);
    // Key each track before adding the next: AddTrack may move the earlier ones.
    clip.AddTrack(AnimProperty::AnchoredPositionX).Key(0, startX, ease).Key(length, to.x);
    clip.AddTrack(AnimProperty::LocalScale)
        .Key(0, Vec2{startScale, startScale}, ease)
        .Key(length, Vec2{to.scale, to.scale});
    return clip;
}

// A look across the whole picture and back to where it was: to the left edge, a long
// sweep to the right edge, home again. It outlasts the chapter's two-second wait;
// position changes asked for meanwhile follow when it is done.
AnimationClip PanClip(const Pose& from) {
    AnimationClip clip(std::string("Pan ") + from.name);
    const float edge = EdgeAt(from.scale);
    clip.AddTrack(AnimProperty::AnchoredPositionX)
        .Key(0, from.x, Ease::InOutSine)
        .Key(0.8f, edge, Ease::InOutSine)
        .Key(2.4f, -edge, Ease::InOutSine)
        .Key(3.2f, from.x);
    clip.AddTrack(AnimProperty::LocalScale).Key(0, Vec2{from.scale, from.scale});
    return clip;
}

// Every position is a resting state; a trigger takes a resting state to the move
// towards its target, which ends in the target's resting state. Moves have no way out
// but "reset", so a trigger set during a move waits for it to end and never jumps.
void AddPanStates(Animator& animator) {
    for (const Pose& pose : kPoses)
        animator.AddState(pose.name, PoseClip(pose.name, pose.x, pose.scale));
    animator.defaultState = "Centre";
    for (const Pose& from : kPoses) {
        for (const Pose& to : kPoses) {
            if (from.state == to.state) continue;
            AnimationClip move = MoveClip(from, to);
            std::string moveName = move.name;
            animator.AddState(moveName, std::move(move), to.name);
            animator.AddTransition(std::string(BackgroundManager::TriggerOf(to.state)), moveName,
                                   from.name);
        }
        AnimationClip pan = PanClip(from);
        std::string panName = pan.name;
        animator.AddState(panName, std::move(pan), from.name);
        animator.AddTransition("pan", panName, from.name);
    }
    // The reset happens at the end of a fade-out, with nothing on screen: straight home.
    animator.AddTransition("reset", "Centre");
}

// Letterbox bars in the scene's deepest plum, sliding in from the screen's edges.
void BuildCinematicBars(GameObject& aboveStage, BackgroundManager& manager) {
    constexpr float kBarHeight = 230;
    constexpr float kFringe = 14;
    // Out of sight the bars wait past the screen's edge, fringe included.
    constexpr float kHidden = kBarHeight + kFringe;
    const Color barColor = Color::FromHex(0x0B0812);
    GameObject* bars = AddFill(aboveStage, "CinematicBars");
    auto addBar = [&](const char* name, float anchorY) {
        GameObject* bar = bars->AddChild(name);
        RectTransform& r = EnsureRectTransform(*bar);
        r.SetAnchors({0, anchorY}, {1, anchorY});
        r.pivot = {0.5f, anchorY};
        r.sizeDelta = {0, kBarHeight};
        r.anchoredPosition = {0, anchorY > 0.5f ? kHidden : -kHidden};
        AddImage(*bar, "", barColor)->raycastTarget = false;
        // A soft fringe on the inner edge so the bar does not cut the picture hard.
        GameObject* fringe = bar->AddChild("Fringe");
        RectTransform& f = EnsureRectTransform(*fringe);
        const float inner = anchorY > 0.5f ? 0.0f : 1.0f;
        f.SetAnchors({0, inner}, {1, inner});
        f.pivot = {0.5f, 1 - inner};
        f.sizeDelta = {0, kFringe};
        AddImage(*fringe, "", barColor.WithAlpha(0.35f))->raycastTarget = false;
    };
    addBar("Top", 1);
    addBar("Bottom", 0);

    auto* animator = bars->AddComponent<Animator>();
    auto barsAt = [&](const char* name, float shown0, float shown1, float length) {
        AnimationClip clip(name, length);
        clip.AddTrack(AnimProperty::AnchoredPositionY, "Top")
            .Key(0, kHidden * (1 - shown0), Ease::OutCubic)
            .Key(length, kHidden * (1 - shown1));
        clip.AddTrack(AnimProperty::AnchoredPositionY, "Bottom")
            .Key(0, -kHidden * (1 - shown0), Ease::OutCubic)
            .Key(length, -kHidden * (1 - shown1));
        return clip;
    };
    animator->AddState("Hidden", barsAt("Hidden", 0, 0, 0));
    animator->AddState("In", barsAt("In", 0, 1, 0.7f), "Shown");
    animator->AddState("Shown", barsAt("Shown", 1, 1, 0));
    animator->AddState("Out", barsAt("Out", 1, 0, 0.6f), "Hidden");
    animator->AddTransition("CinematicIn", "In", "Hidden");
    animator->AddTransition("CinematicOut", "Out", "Shown");
    manager.cinematicAnimatior = animator;
}

}  // namespace

void BuildBackdrop(GameObject& background, GameObject& aboveStage, BackgroundManager& manager) {
    GameObject* pan = background.AddChild("Pan");
    EnsureRectTransform(*pan).Place({0.5f, 0.5f}, {0, 0}, {kBackdropWidth, kBackdropHeight});
    auto* animator = pan->AddComponent<Animator>();
    AddPanStates(*animator);
    manager.bgPanAnimatior = animator;

    GameObject* picture = AddFill(*pan, "Picture");
    Image* image = AddImage(*picture, "", Color::White().WithAlpha(0));
    image->raycastTarget = false;
    manager.bgImage = image;

    BuildCinematicBars(aboveStage, manager);
}

}  // namespace scenes
