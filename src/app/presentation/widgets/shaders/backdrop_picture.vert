#version 440

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 pictureCoord;
layout(location = 0) out vec2 coord;

layout(std140, binding = 0) uniform buf {
    mat4 matrix;
};

void main()
{
    coord = pictureCoord;
    gl_Position = matrix * position;
}
