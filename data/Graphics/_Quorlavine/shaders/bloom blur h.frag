#version 120
// The glow's blur across: eleven reads a pixel (half of u_Texel) apart, weighted as a bell.
uniform sampler2D u_Texture;
uniform vec2 u_Texel;

void main() {
  vec2 at = gl_TexCoord[0].st;
  vec2 step = vec2(u_Texel.x, 0.0) * 0.5;
  float weights[6];
  weights[0] = 0.20057;
  weights[1] = 0.17700;
  weights[2] = 0.12165;
  weights[3] = 0.06513;
  weights[4] = 0.02714;
  weights[5] = 0.00881;
  vec3 sum = texture2D(u_Texture, at).rgb * weights[0];
  for (int k = 1; k < 6; ++k) {
    sum += texture2D(u_Texture, at + step * float(k)).rgb * weights[k];
    sum += texture2D(u_Texture, at - step * float(k)).rgb * weights[k];
  }
  gl_FragColor = vec4(sum, 1.0);
}
