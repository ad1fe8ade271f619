#version 120
// The glow's bright pass, at a quarter of the world's picture each way: each pixel gathers the
// sixteen it covers (four filtered reads of four each) and keeps what of them is brighter than
// the threshold, scaled so that white keeps all of itself.
uniform sampler2D u_Texture;
uniform vec2 u_SourceTexel;
uniform float u_Threshold;

vec3 Bright(vec2 at) {
  vec3 c = texture2D(u_Texture, at).rgb;
  float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
  return c * max(lum - u_Threshold, 0.0) / (1.0 - u_Threshold);
}

void main() {
  vec2 at = gl_TexCoord[0].st;
  vec3 sum = Bright(at + u_SourceTexel * vec2(-1.0, -1.0)) +
             Bright(at + u_SourceTexel * vec2(1.0, -1.0)) +
             Bright(at + u_SourceTexel * vec2(-1.0, 1.0)) +
             Bright(at + u_SourceTexel * vec2(1.0, 1.0));
  gl_FragColor = vec4(sum * 0.25, 1.0);
}
