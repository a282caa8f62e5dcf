// The UI side of the GL backend: the UI's own draw list (canvases by sorting order, each
// tree in hierarchy order, so what is drawn on top is what takes the pointer), images and
// texts as textured quads in screen pixels, batched while the texture stays the same.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/gl_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::render_detail {

// A const at namespace scope is private to its file by default; declaring it extern first lets
// other files link to it.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Positions are pixels with y upwards from the bottom left: on a screen 1920 wide, x = 960 maps to
// 0 and x = 1920 to 1.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0 draws a picture tinted by the colour; mode 1 a glyph atlas, whose red channel is
// the coverage.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uMode > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

namespace {
// The clamp keeps values above 1 from wrapping round in the byte; 0.5 gives 127.5 and rounds to
// 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The direction an angle (clockwise or not) away from a fill origin points to.
Vector2 FillDirection(int origin, float angle, bool clockwise) {
    // Origins 0 to 3 are bottom, right, top and left, with y upwards. From the bottom, a quarter
    // turn counter-clockwise points right (1, 0) and a clockwise one points left (-1, 0).
    static const Vector2 starts[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vector2 s = starts[std::clamp(origin, 0, 3)];
    float a = clockwise ? -angle : angle;
    return {s.x * std::cos(a) - s.y * std::sin(a), s.x * std::sin(a) + s.y * std::cos(a)};
}

// How far round (0..2 pi, in the fill's sense) direction d lies from the fill origin.
float FillAngle(int origin, const Vector2& d, bool clockwise) {
    Vector2 s = FillDirection(origin, 0, clockwise);
    // Cross and dot product give the signed angle, so the length of d does not matter. From the
    // bottom to (-1, 0) it is -pi/2: clockwise that flips to pi/2, counter-clockwise it wraps to 3
    // pi/2.
    float a = std::atan2(s.x * d.y - s.y * d.x, s.x * d.x + s.y * d.y);  // counter-clockwise
    if (clockwise) a = -a;
    if (a < 0) a += glm::two_pi<float>();
    return a;
}
}  // namespace

// Joins the new vertices only to the last batch, never to an earlier one, because batches are
// painted in order and merging further back would change what lies on top. Textures A, B, A
// therefore make three batches.
void Backend::UiPush(GLuint texture, int mode, const UiVertex* v, int count) {
    if (uiBatches_.empty() || uiBatches_.back().texture != texture || uiBatches_.back().mode != mode)
        uiBatches_.push_back({texture, mode, static_cast<GLint>(uiVertices_.size()), 0});
    uiVertices_.insert(uiVertices_.end(), v, v + count);
    uiBatches_.back().count += count;
}

void Backend::UiQuad(const Rect& r, const Rect& uv, const Color& c, GLuint texture, int mode) {
    // Only the screen rectangle must be positive; uv may have a negative height, which is how the
    // text code flips its glyphs.
    if (r.width <= 0 || r.height <= 0) return;
    uint8_t col[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    UiVertex v[6] = {{x0, y0, u0, v0, {}}, {x1, y0, u1, v0, {}}, {x1, y1, u1, v1, {}},
                     {x0, y0, u0, v0, {}}, {x1, y1, u1, v1, {}}, {x0, y1, u0, v1, {}}};
    for (UiVertex& e : v) std::copy(col, col + 4, e.rgba);
    UiPush(texture, mode, v, 6);
}

// Draws a fan round points[0], so every triangle between it and two neighbours must lie inside the
// shape. Five points give three triangles. Each vertex takes its uv from its place within r, so a
// partial shape shows the matching part of the picture.
void Backend::UiPolygon(const std::vector<Vector2>& points, const Rect& r, const Rect& uv, const Color& c,
                        GLuint texture) {
    if (points.size() < 3 || r.width <= 0 || r.height <= 0) return;
    uint8_t col[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    auto vertex = [&](const Vector2& p) {
        UiVertex v{
            p.x, p.y, uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height, {}};
        std::copy(col, col + 4, v.rgba);
        return v;
    };
    std::vector<UiVertex> tris;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        tris.push_back(vertex(points[0]));
        tris.push_back(vertex(points[i]));
        tris.push_back(vertex(points[i + 1]));
    }
    UiPush(texture, 0, tris.data(), static_cast<int>(tris.size()));
}

void Backend::UiFrame(const Rect& r, float width, const Color& c) {
    if (r.width <= 0 || r.height <= 0 || width <= 0) return;
    // The frame lies outside r. The upright strips stop short of the corners, so a translucent
    // colour is not blended twice there: round a 100x50 rectangle with width 2, the level strips
    // are 104 long and the upright ones 50.
    float x0 = r.x - width, y0 = r.y - width, x1 = r.x + r.width + width, y1 = r.y + r.height + width;
    const Rect sides[] = {{x0, y0, x1 - x0, width},
                          {x0, y1 - width, x1 - x0, width},
                          {x0, y0 + width, width, y1 - y0 - 2 * width},
                          {x1 - width, y0 + width, width, y1 - y0 - 2 * width}};
    for (const Rect& side : sides) UiQuad(side, {0, 0, 1, 1}, c, white_, 0);
}

void Backend::UiImage(const Image& image, const UIDrawItem& item) {
    Color color = item.color;
    if (color.a <= 0) return;
    Rect r = item.screenRect;
    if (r.width <= 0 || r.height <= 0) return;

    // Without a sprite the white texture leaves just the tint, and the zero spritePixels and
    // border switch off the aspect and slicing steps below.
    GLuint tex = white_;
    Rect uv{0, 0, 1, 1};
    Vector2 spritePixels(0);
    Vector4 border(0);
    float pixelsPerUnit = 100;
    if (const auto& sprite = image.sprite) {
        Vector2 texSize;
        tex = SpriteTexture(sprite->texture, texSize);
        Rect px = sprite->rect;
        // An empty sprite rectangle stands for the whole texture.
        if (px.width <= 0 || px.height <= 0) px = {0, 0, texSize.x, texSize.y};
        // Pixels become fractions of the texture: {32, 0, 32, 64} in a 128x64 texture gives {0.25,
        // 0, 0.25, 1}. The white texture keeps the full range and skips the division.
        if (tex != white_)
            uv = {px.x / texSize.x, px.y / texSize.y, px.width / texSize.x, px.height / texSize.y};
        spritePixels = {px.width, px.height};
        border = sprite->border;
        pixelsPerUnit = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    }

    if (image.preserveAspect && image.type != ImageType::Sliced && spritePixels.x > 0 && spritePixels.y > 0) {
        // Shrinks the longer direction and centres the result: a square sprite in a 200x100
        // rectangle becomes 100 wide and moves 50 to the right. Filled images are then cut from
        // this smaller rectangle.
        float want = spritePixels.x / spritePixels.y;
        if (r.width / r.height > want) {
            float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }

    if (image.type == ImageType::Sliced && spritePixels.x > 0 && border != Vector4(0)) {
        // Borders keep their size: texture pixels -> canvas units -> screen pixels.
        float toScreen = 100.0f / pixelsPerUnit * item.scaleFactor;
        float l = border.x * toScreen, b = border.y * toScreen, rr = border.z * toScreen,
              t = border.w * toScreen;
        // Opposite borders too big for the rectangle shrink together instead of crossing: 20 + 20
        // in a width of 30 scales by 0.75 to 15 each, leaving no middle. The uv cuts below still
        // use the full borders, so corners are squeezed, not cropped.
        float fitX = l + rr > r.width ? r.width / (l + rr) : 1.0f;
        float fitY = b + t > r.height ? r.height / (b + t) : 1.0f;
        l *= fitX;
        rr *= fitX;
        b *= fitY;
        t *= fitY;
        float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
        float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
        float us[4] = {uv.x, uv.x + uv.width * border.x / spritePixels.x,
                       uv.x + uv.width * (1 - border.z / spritePixels.x), uv.x + uv.width};
        float vs[4] = {uv.y, uv.y + uv.height * border.y / spritePixels.y,
                       uv.y + uv.height * (1 - border.w / spritePixels.y), uv.y + uv.height};
        // Corners keep their size while edges and middle stretch; a column or row of no size is
        // dropped by UiQuad.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                UiQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                       {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color, tex, 0);
        return;
    }

    // A Sliced image without a border also ends here, stretched as a whole.
    if (image.type != ImageType::Filled) {
        UiQuad(r, uv, color, tex, 0);
        return;
    }
    float amount = image.fillAmount();
    if (amount <= 0) return;
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        bool horizontal = image.fillMethod == FillMethod::Horizontal;
        bool fromEnd = image.fillOrigin == 1;  // right, or top
        // Screen and uv rectangles are cut by the same share, so the picture is uncovered rather
        // than squashed: a quarter filled from the right on a 200 wide image draws its last 50
        // pixels with u from 0.75.
        Rect part = r, partUv = uv;
        if (horizontal) {
            part.width = r.width * amount;
            partUv.width = uv.width * amount;
            if (fromEnd) {
                part.x = r.x + r.width - part.width;
                partUv.x = uv.x + uv.width - partUv.width;
            }
        } else {
            part.height = r.height * amount;
            partUv.height = uv.height * amount;
            if (fromEnd) {
                part.y = r.y + r.height - part.height;
                partUv.y = uv.y + uv.height - partUv.height;
            }
        }
        UiQuad(part, partUv, color, tex, 0);
        return;
    }
    // Radial: a fan from the centre over the swept angle, out to the rectangle's edge.
    if (amount >= 1) {
        UiQuad(r, uv, color, tex, 0);
        return;
    }
    Vector2 centre = r.center();
    Vector2 half(r.width * 0.5f, r.height * 0.5f);
    // Follows d from the centre to the nearer side of the rectangle; 1e30 stands for a side the
    // direction never meets. With half = (100, 50), direction (1, 0) stops after 100 and a 45
    // degree one at (50, 50) from the centre.
    auto edge = [&](const Vector2& d) {
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    float sweep = amount * glm::two_pi<float>();
    // Corners within the sweep become fan points, or the outline would cut straight across them.
    // Half a square, clockwise from the bottom, gives 0, pi/4, 3 pi/4 and pi: with the centre,
    // five points covering the left half.
    std::vector<float> angles = {0};
    for (const Vector2& corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)}) {
        // Scaled by half because a corner lies at 45 degrees only in a square.
        float a = FillAngle(image.fillOrigin, corner * half, image.fillClockwise);
        if (a > 0 && a < sweep) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    // Added after sorting, which keeps the order because every angle kept above is smaller.
    angles.push_back(sweep);
    std::vector<Vector2> points = {centre};
    for (float a : angles) points.push_back(edge(FillDirection(image.fillOrigin, a, image.fillClockwise)));
    UiPolygon(points, r, uv, color, tex);
}

void Backend::UiText(const Text& text, const UIDrawItem& item) {
    if (text.text.empty()) return;
    Color color = item.color;
    if (color.a <= 0) return;
    // Font size in real screen pixels, so glyphs are baked near the size they are shown at; below
    // one pixel nothing is drawn.
    float px = static_cast<float>(text.fontSize) * item.scaleFactor * text.drawScale();
    if (px < 1) return;
    const BakedFont* font = fonts_.Get(text.font, text.fontStyle, px);
    if (!font) return;
    GLuint atlas = FontAtlas(font);
    // Makes up for a font baked at another size than asked: 30 wanted from 32 baked scales by
    // 0.9375.
    float scale = px / static_cast<float>(font->pixelSize());
    TextLayout layout =
        LayoutText(*font, scale, text.text, item.screenRect, text.alignment, text.lineSpacing, text.wrap);
    for (const TextQuad& q : layout.quads)
        // The atlas is top row first: the quad's top edge takes v0.
        UiQuad(q.screen, {q.u0, q.v1, q.u1 - q.u0, q.v0 - q.v1}, color, atlas, 1);
}

GLuint Backend::FontAtlas(const BakedFont* font) {
    // A reference into the map, so the name glGenTextures writes is stored for later calls; a new
    // entry starts at 0, which marks an atlas not yet uploaded.
    GLuint& atlas = fontTextures_[font];
    if (!atlas) {
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Rows of one-byte texels are packed tightly, while GL by default expects each row to
        // start on a multiple of 4 and would skew other widths.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font->atlas().data());
    }
    return atlas;
}

// An overlay line (the frame-time readout, the quality just picked): white text on a dark
// band at the top centre (clear of the HUD's corners), above every canvas; `row` 0 is the
// top band, each next one below it.
float OverlayTextSize(int width, int height) {
    // A fortieth of the shorter side, within limits: 1080 gives 27, 1440 is held to 28 and 400 is
    // raised to 12.
    return std::clamp(static_cast<float>(std::min(width, height)) / 40.0f, 12.0f, 28.0f);
}

float OverlayRowHeight(int width, int height) {
    // Bands are 2 text sizes high, so 2.2 leaves a gap of 0.2 between rows.
    return OverlayTextSize(width, height) * 2.2f;
}

// `top` is the row's upper edge, with y upwards. At text size 20 and top 1000 the text area spans
// 960 to 992 and the band 956 to 996.
void Backend::UiOverlay(const std::string& text, int width, int height, float top) {
    float px = OverlayTextSize(width, height);
    const BakedFont* font = fonts_.Get("fonts/DejaVuSans.ttf", FontStyle::Normal, px);
    if (!font) return;
    float scale = px / static_cast<float>(font->pixelSize());
    Rect area{px * 0.5f, top - px * 2.0f, static_cast<float>(width) - px, px * 1.6f};
    TextLayout layout = LayoutText(*font, scale, text, area, TextAnchor::MiddleCenter, 1.0f, false);
    if (layout.quads.empty()) return;
    // Starts inside out, so the first glyph sets both ends and the band fits the text's real
    // width.
    float left = area.x + area.width, right = area.x;
    for (const TextQuad& q : layout.quads) {
        left = std::min(left, q.screen.x);
        right = std::max(right, q.screen.x + q.screen.width);
    }
    Rect band{left - px * 0.5f, area.y - px * 0.2f, right - left + px, px * 2.0f};
    // Pushed before the glyphs, since later quads paint over earlier ones.
    UiQuad(band, {0, 0, 1, 1}, Color{0, 0, 0, 0.6f}, white_, 0);
    GLuint atlas = FontAtlas(font);
    for (const TextQuad& q : layout.quads)
        UiQuad(q.screen, {q.u0, q.v1, q.u1 - q.u0, q.v0 - q.v1}, Color{1, 1, 1, 1}, atlas, 1);
}

// Gathers the frame's quads on the CPU first, then uploads them together and draws batch by batch.
// Overlay lines and the notice are added after the canvases, which puts them on top.
void Backend::DrawUi(const FrameInput& frame, int width, int height, RenderSystem::FrameStats& stats) {
    uiVertices_.clear();
    uiBatches_.clear();
    for (const UIDrawItem& item : CollectUIDrawList()) {
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            UiImage(*image, item);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            UiText(*text, item);
        else if (item.focusFrame)
            UiFrame(item.screenRect, item.frameWidth, item.color);
    }
    // The top bands lie below the banners' strip, which keeps the top of the screen.
    const float below = static_cast<float>(height - std::clamp(Screen::topInset, 0, height / 2));
    // Each row drops by one row height: on a 1920x1080 screen without an inset, row 0 starts at
    // 1080 and row 1 at 1020.6.
    for (size_t i = 0; i < frame.overlay.size(); ++i)
        UiOverlay(frame.overlay[i], width, height,
                  below - OverlayRowHeight(width, height) * static_cast<float>(i));
    if (!frame.notice.empty())
        UiOverlay(frame.notice, width, height, static_cast<float>(height) * 2.0f / 3.0f);
    // Returning before the GL calls leaves the state untouched when there is nothing to draw.
    if (uiVertices_.empty()) return;

    // Depth plays no part here; the order of the batches alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The frame's alpha stays opaque, so screenshots keep a solid background.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_.U("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui_.U("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, uiSampler_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                 uiVertices_.data(), GL_STREAM_DRAW);
    // No batch has mode -1, so the first one always sets uMode; later ones set it only on a
    // change.
    int mode = -1;
    for (const UiBatch& b : uiBatches_) {
        if (b.mode != mode) {
            mode = b.mode;
            glUniform1f(ui_.U("uMode"), static_cast<float>(mode));
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
    }
    // Counts six vertices as a quad, so radial fans make it approximate: one quad and a fan of 9
    // vertices give 15 / 6 = 2.
    stats.uiQuads = static_cast<int>(uiVertices_.size() / 6);
    glDisable(GL_BLEND);
    // Must come back on, because clearing the depth buffer obeys this mask too.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render_detail
