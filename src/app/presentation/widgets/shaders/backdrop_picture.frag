#version 440

layout(location = 0) in vec2 coord;
layout(location = 0) out vec4 fragColor;

layout(binding = 1) uniform sampler2D picture;

// The picture as it is: a software renderer copies such a shader's quad on
// its fastest path. A fading ancestor's opacity is applied by blending.
void main()
{
    fragColor = texture(picture, coord);
}
