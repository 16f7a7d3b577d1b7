// Written by tools/tables/make_nebula_scene.py from the Nebula table's layout; do not edit.
// The playfield painter puts an insert under every lamp and paints round the parts.
#pragma once

namespace pl::textures::nebula {

constexpr float kHalfW = 2.8f, kHalfL = 5.5f, kCx = -0.225f, kFlipperZ = -4.3f;
constexpr float kLaneX = 2.605f, kLaneWallX = 2.38f, kLaneTop = 2.4f;
constexpr float kArchZ = 2.7f, kArchR = 2.8f;
constexpr float kOrbitLeftX = -2.33f, kOrbitRightX = 1.87f, kOrbitRightTop = 0.9f;
constexpr float kTopLaneZ = 4.3f;
constexpr float kDx = -0.015f, kDz = -0.2f;  // Comet's lower playfield moved by this

struct LampSpot {
  const char* name;
  float x, z, size, yaw;
  bool arrow;
  float r, g, b;
};
inline constexpr LampSpot kLamps[] = {
    {"Lamp_Lane_S", -1.125f, 4.02f, 0.24f, 0.0f, false, 0.3f, 1.0f, 0.45f},
    {"Lamp_Lane_T", -0.525f, 4.02f, 0.24f, 0.0f, false, 0.3f, 1.0f, 0.45f},
    {"Lamp_Lane_A", 0.075f, 4.02f, 0.24f, 0.0f, false, 0.3f, 1.0f, 0.45f},
    {"Lamp_Lane_R", 0.675f, 4.02f, 0.24f, 0.0f, false, 0.3f, 1.0f, 0.45f},
    {"Lamp_Orbit_Left", -2.3f, -0.45f, 0.4f, -22.0f, true, 1.0f, 0.3f, 0.9f},
    {"Lamp_Orbit_Right", 1.58f, -0.35f, 0.4f, 24.0f, true, 1.0f, 0.3f, 0.9f},
    {"Lamp_Spin_1", -1.78f, -1.25f, 0.22f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_Spin_2", -1.78f, -0.97f, 0.22f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_Spin_3", -1.78f, -0.69f, 0.22f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_Spin_4", -1.78f, -0.41f, 0.22f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_Spin_5", -1.78f, -0.13f, 0.22f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_Target_A1", -1.88f, 0.45f, 0.2f, 0.0f, false, 1.0f, 0.55f, 0.1f},
    {"Lamp_Target_A2", -1.88f, 0.8f, 0.2f, 0.0f, false, 1.0f, 0.55f, 0.1f},
    {"Lamp_Target_A3", -1.88f, 1.15f, 0.2f, 0.0f, false, 1.0f, 0.55f, 0.1f},
    {"Lamp_Target_B1", -0.5855f, 0.8766f, 0.22f, 0.0f, false, 0.2f, 0.85f, 1.0f},
    {"Lamp_Target_B2", -0.225f, 0.98f, 0.22f, 0.0f, false, 0.2f, 0.85f, 1.0f},
    {"Lamp_Target_B3", 0.1355f, 1.0834f, 0.22f, 0.0f, false, 0.2f, 0.85f, 1.0f},
    {"Lamp_Standup_1", -1.3764f, 0.044f, 0.2f, 0.0f, false, 1.0f, 0.2f, 0.15f},
    {"Lamp_Standup_2", 0.509f, 2.1828f, 0.2f, 0.0f, false, 1.0f, 0.2f, 0.15f},
    {"Lamp_Power_1", -0.975f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Power_2", -0.675f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Power_3", -0.375f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Power_4", -0.075f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Power_5", 0.225f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Power_6", 0.525f, 1.92f, 0.2f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Hole", -1.57f, 2.28f, 0.32f, 160.0f, true, 1.0f, 0.85f, 0.2f},
    {"Lamp_Ramp_1", 0.4268f, -1.1933f, 0.3f, 19.8887f, true, 0.65f, 0.35f, 1.0f},
    {"Lamp_Ramp_2", 0.5187f, -0.9394f, 0.3f, 19.8887f, true, 0.65f, 0.35f, 1.0f},
    {"Lamp_Ramp_3", 0.6105f, -0.6855f, 0.3f, 19.8887f, true, 0.65f, 0.35f, 1.0f},
    {"Lamp_Jackpot", -0.225f, 0.4f, 0.4f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_Skillshot", -2.555f, 2.15f, 0.3f, 180.0f, true, 1.0f, 0.95f, 0.85f},
    {"Lamp_Kickback", -2.43f, -3.1f, 0.22f, 0.0f, false, 1.0f, 0.2f, 0.15f},
    {"Lamp_ShootAgain", -0.225f, -3.85f, 0.3f, 0.0f, false, 1.0f, 0.2f, 0.15f},
    {"Lamp_BallSaver", -0.225f, -3.3f, 0.3f, 0.0f, false, 0.25f, 0.5f, 1.0f},
    {"Lamp_x2", -1.125f, -2.55f, 0.28f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_x4", -0.675f, -2.55f, 0.28f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_x6", -0.225f, -2.55f, 0.28f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_x8", 0.225f, -2.55f, 0.28f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_x10", 0.675f, -2.55f, 0.28f, 0.0f, false, 1.0f, 0.85f, 0.2f},
    {"Lamp_Mission_1", -1.425f, -1.75f, 0.22f, 0.0f, false, 0.3f, 1.0f, 0.45f},
    {"Lamp_Mission_2", -1.025f, -1.75f, 0.22f, 0.0f, false, 1.0f, 0.3f, 0.9f},
    {"Lamp_Mission_3", -0.625f, -1.75f, 0.22f, 0.0f, false, 1.0f, 0.55f, 0.1f},
    {"Lamp_Mission_4", -0.225f, -1.75f, 0.22f, 0.0f, false, 0.2f, 0.85f, 1.0f},
    {"Lamp_Mission_5", 0.175f, -1.75f, 0.22f, 0.0f, false, 0.65f, 0.35f, 1.0f},
    {"Lamp_Mission_6", 0.575f, -1.75f, 0.22f, 0.0f, false, 1.0f, 0.95f, 0.85f},
    {"Lamp_Mission_7", 0.975f, -1.75f, 0.22f, 0.0f, false, 1.0f, 0.2f, 0.15f},
};

struct Part {
  const char* name;
  float x, z;
};
inline constexpr Part kParts[] = {
    {"Bumper_1", -0.875f, 3.5f},
    {"Bumper_2", 0.425f, 3.5f},
    {"Bumper_3", -0.225f, 2.75f},
    {"Target_A1", -2.21f, 0.45f},
    {"Target_A2", -2.21f, 0.8f},
    {"Target_A3", -2.21f, 1.15f},
    {"Target_B1", -0.5855f, 1.2466f},
    {"Target_B2", -0.225f, 1.35f},
    {"Target_B3", 0.1355f, 1.4534f},
    {"Standup_1", -1.5f, 0.35f},
    {"Standup_2", 0.6f, 2.5f},
    {"Kickout_Hole", -1.62f, 2.7f},
    {"Kickback", -2.42f, -2.5f},
    {"Ramp_Entry", 0.8f, -0.3f},
    {"Switch_Post", 1.25f, 3.7f},
};

struct Label {
  const char* text;
  float x, z, height;
  bool bold;
  float r, g, b, turn;
};
inline constexpr Label kLabels[] = {
    {"NEBULA", -0.6f, -0.55f, 0.36f, true, 1.0f, 0.85f, 1.0f, 0.0f},
    {"SHOOT AGAIN", -0.225f, -4.12f, 0.09f, true, 1.0f, 0.85f, 0.2f, 0.0f},
    {"BALL SAVE", -0.225f, -3.57f, 0.09f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"JACKPOT", -0.225f, 0.13f, 0.09f, true, 1.0f, 0.85f, 0.2f, 0.0f},
    {"SPIN", -1.78f, -1.48f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"ORBIT", -2.25f, -0.8f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"ORBIT", 1.5f, -0.7f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"RAMP", 0.38f, -1.55f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"KICKBACK", -2.43f, -3.36f, 0.06f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"POWER", -0.225f, 1.7f, 0.07f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"LOCK", -1.92f, 2.4f, 0.07f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"SKILL", -2.555f, 2.42f, 0.06f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"2X", -1.125f, -2.78f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"4X", -0.675f, -2.78f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"6X", -0.225f, -2.78f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"8X", 0.225f, -2.78f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"10X", 0.675f, -2.78f, 0.08f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"S", -1.125f, 4.62f, 0.12f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"T", -0.525f, 4.62f, 0.12f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"A", 0.075f, 4.62f, 0.12f, true, 1.0f, 0.95f, 0.85f, 0.0f},
    {"R", 0.675f, 4.62f, 0.12f, true, 1.0f, 0.95f, 0.85f, 0.0f},
};

}  // namespace pl::textures::nebula
