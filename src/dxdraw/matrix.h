// 4x4 float matrices (row-major, for row vectors: a point is (x, y, z, 1) times the matrix) and
// the matrix stack that groups push the shared current matrix onto while their children draw.
#pragma once

#include <cstdint>

using Matrix4 = float[16];

extern const Matrix4 g_IdentityMatrix;
// The current matrix of the whole view tree; the identity again after every draw.
extern Matrix4 g_RootMatrix;

namespace Matrix {

// Angles run 65536 units to the turn; only the low 16 bits count.
float AngleToRadians(std::int32_t angle);

void Translate(float* m, float x, float y, float z);
void RotateX(float* m, std::int32_t angle);
void RotateY(float* m, std::int32_t angle);
void RotateZ(float* m, std::int32_t angle);
// RotateY, then RotateX, then RotateZ.
void Rotate(float* m, std::int32_t ax, std::int32_t ay, std::int32_t az);
void Scale(float* m, float sx, float sy, float sz);
// x and y of the transformed point, truncated toward zero and wrapped to signed 16 bits.
void ProjectPoint(const float* m, const float point[3], std::int16_t out[2]);

}  // namespace Matrix

// The stack holds count matrices. Push refuses to overflow and Pop to underflow (false, the
// matrix untouched), so a tree nested deeper than the stack cannot write outside it.
void CreateMatrixStack(int count);
void FreeMatrixStack();
bool PushMatrix(const float* m);
bool PopMatrix(float* m);
int MatrixStackDepth();
