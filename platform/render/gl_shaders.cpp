// The renderer's GLSL: one source for OpenGL 3.3 core and OpenGL ES 3.0 (the backend puts
// the #version line, and for the depth-only program a #define, in front).
namespace engine::render_detail {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kDepthFragment;
extern const char* const kOutlineFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;

// Meshes three ways, one program each (MODE, put in front by the backend): 0 at uModel;
// 1 skinned, each vertex blended from up to four joint matrices (three rows each in uJoints,
// mesh space to world); 2 instanced, each copy's matrix (mesh space to world) an attribute.
// Variants instead of a branch on a uniform: a software rasteriser runs every side of such a
// branch for every vertex. Lighting and fog are worked out per vertex (the software
// rasteriser spends its time on pixels); the shadow-map lookup is per pixel, and only in the
// programs built with SHADOWS.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in mat4 aInstance;
#if MODE == 1
uniform vec4 uJoints[192];
#endif
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
#ifndef DEPTH_ONLY
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uTerrain;
uniform vec3 uCameraPos;
uniform vec4 uFog;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vDiffuse;
out vec2 vUv;
out float vFog;
#ifdef SHADOWS
uniform mat4 uShadowLookup;
out vec4 vShadow;
#endif
#ifdef NEAR_FADE
uniform vec2 uNearFade;
out float vNear;
#endif
#ifdef OUTLINE
out float vRim;
#endif
#endif

// The rows of the joints' matrices blended by the weights: three vec4s instead of four
// whole matrices, which the software rasteriser's vertex stage feels.
#if MODE == 1
void SkinRows(out vec4 r0, out vec4 r1, out vec4 r2) {
    ivec4 j = ivec4(aJoints) * 3;
    r0 = uJoints[j.x] * aWeights.x + uJoints[j.y] * aWeights.y + uJoints[j.z] * aWeights.z + uJoints[j.w] * aWeights.w;
    r1 = uJoints[j.x + 1] * aWeights.x + uJoints[j.y + 1] * aWeights.y + uJoints[j.z + 1] * aWeights.z +
         uJoints[j.w + 1] * aWeights.w;
    r2 = uJoints[j.x + 2] * aWeights.x + uJoints[j.y + 2] * aWeights.y + uJoints[j.z + 2] * aWeights.z +
         uJoints[j.w + 2] * aWeights.w;
}
#endif

void main() {
    vec4 world;
    vec3 n;
#if MODE == 1
    vec4 r0, r1, r2;
    SkinRows(r0, r1, r2);
    vec4 p = vec4(aPosition, 1.0);
    world = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    n = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
#elif MODE == 2
    world = aInstance * vec4(aPosition, 1.0);
    n = mat3(aInstance) * aNormal;
#else
    world = uModel * vec4(aPosition, 1.0);
    n = uNormalMatrix * aNormal;
#endif
    gl_Position = uViewProj * world;
#ifndef DEPTH_ONLY
    n = normalize(n);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // Terrain: the vertex alpha is how much the material's colour tints it (grass 1, rock 0).
    vec4 base = uTerrain > 0.5 ? vec4(aColor.rgb * mix(vec3(1.0), uColor.rgb, aColor.a), uColor.a)
                               : vec4(aColor.rgb * uColor.rgb, aColor.a * uColor.a);
    vColor = base;
    vAmbient = mix(vec3(1.0), uAmbient, uLit);
    vDiffuse = uLightColor * diffuse * uLit;
    vUv = aUv;
    float d = length(world.xyz - uCameraPos);
    float f = 1.0;
    if (uFog.x > 2.5) {
        float e = uFog.y * d;
        f = exp(-e * e);
    } else if (uFog.x > 1.5) {
        f = exp(-uFog.y * d);
    } else if (uFog.x > 0.5) {
        f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.0001), 0.0, 1.0);
    }
    vFog = f;
#ifdef NEAR_FADE
    vNear = clamp((d - uNearFade.x) / max(uNearFade.y - uNearFade.x, 0.0001), 0.0, 1.0);
#endif
#ifdef OUTLINE
    vec3 toCamera = (uCameraPos - world.xyz) / max(d, 0.0001);
    vRim = 1.0 - abs(dot(n, toCamera));
    // Half a unit nearer the camera: feet in the grass or a flank brushing a bush are not
    // "covered"; only something in front by more than that is.
    gl_Position = uViewProj * vec4(world.xyz + toCamera * 0.5, 1.0);
#endif
    // Pushed a little along the normal towards the light, so lit faces do not shadow
    // themselves.
#ifdef SHADOWS
    vShadow = uShadowLookup * vec4(world.xyz + n * 0.04, 1.0);
#endif
#endif
}
)";

const char* const kWorldFragment = R"(
in vec4 vColor;
in vec3 vAmbient;
in vec3 vDiffuse;
in vec2 vUv;
in float vFog;
uniform sampler2D uMainTex;
uniform vec3 uFogColor;
out vec4 fragColor;

#ifdef SHADOWS
in vec4 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;

float Lit() {
    vec3 p = vShadow.xyz;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Two taps half a texel apart on a diagonal, each blending its four texels: edges as
    // soft as four taps give, for half the lookups.
    float h = uShadowTexel * 0.5;
    return 0.5 * (texture(uShadowMap, vec3(p.x - h, p.y + h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y - h, p.z)));
}
#else
float Lit() {
    return 1.0;
}
#endif

#ifdef NEAR_FADE
in float vNear;
#endif

void main() {
#ifdef NEAR_FADE
    // Faded by leaving out a growing share of the pixels in a fine noise pattern: no
    // sorting, no blending, and the depth stays right.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    if (vNear < 1.0 && noise >= vNear) discard;
#endif
    vec4 t = texture(uMainTex, vUv);
    vec3 light = vAmbient + vDiffuse * Lit();
    vec4 c = vec4(vColor.rgb * t.rgb * light, vColor.a * t.a);
    fragColor = vec4(mix(uFogColor, c.rgb, vFog), c.a);
}
)";

// A camera's focus where something covers it: its colour, strongest at the rim, so the
// hidden body reads as an outline with a faint fill.
const char* const kOutlineFragment = R"(
in float vRim;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb, uColor.a * (0.45 + 0.55 * vRim * vRim));
}
)";

// The shadow map keeps depth only.
const char* const kDepthFragment = R"(
void main() {}
)";

// The sky: a gradient by the elevation of the view ray through each pixel.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uInvViewProj;
out vec3 vDirection;
void main() {
    // The view ray through a corner; rays in between are its linear blend, so only the
    // normalising is left to each pixel.
    vec4 farPoint = uInvViewProj * vec4(aPosition, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(aPosition, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    // On the far plane: drawn after the world, only where nothing else is.
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform vec4 uHaze;
out vec4 fragColor;
void main() {
    float h = normalize(vDirection).y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uGround, min(-h * 4.0, 1.0));
    c *= uTint * 2.0;
    float haze = uHaze.a * (1.0 - smoothstep(0.0, 0.35, abs(h)));
    fragColor = vec4(mix(c, uHaze.rgb, haze), 1.0);
}
)";

// Blob shadows: a disc on the ground, dark in the middle and fading to the rim.
const char* const kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(
in vec2 vLocal;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    fragColor = vec4(0.0, 0.0, 0.0, uStrength * (1.0 - smoothstep(0.5, 1.0, r)));
}
)";

}  // namespace engine::render_detail
