#include "game/training_select_rules.h"

#include <algorithm>

#include "engine/game_state.h"

namespace {

// Stat values of trainee t.
int S1(const CGameState& s, int t) { return s.GetValue(200 + t); }
int S2(const CGameState& s, int t) { return s.GetValue(205 + t); }
int S3(const CGameState& s, int t) { return s.GetValue(210 + t); }

// Trainee 1's first stat counts as at most 79 until day 25 is over.
int CappedS1(const CGameState& s, int t) {
    const int v = S1(s, t);
    return (t == 1 && s.GetValue(220) <= 25) ? std::min(v, 79) : v;
}

// The stat thresholds of kinds 1..5: either S1 > a and S3 > b, or S1 > c and S2 > d.
struct KindRule {
    int a, b, c, d;
};
constexpr KindRule kKindRules[6] = {{0, 0, 0, 0},     {19, 29, 24, 19}, {39, 39, 44, 39},
                                    {49, 49, 54, 49}, {59, 59, 64, 59}, {69, 69, 74, 69}};

// The variant question of kinds 1..5: asked when S1 >= a and S3 >= b among
// those with S1 >= c and S2 >= d.
constexpr KindRule kVariantRules[6] = {{10, 10, 0, 0},   {20, 30, 25, 20}, {40, 40, 45, 40},
                                       {50, 50, 55, 50}, {60, 60, 65, 60}, {70, 70, 75, 70}};

constexpr int kPartner[4] = {3, 0, 1, 2};

}  // namespace

bool IsTrainingKindAvailable(const CGameState& s, int t, int kind) {
    if (t < 0 || t > 3) return false;
    const int s1 = CappedS1(s, t), s2 = S2(s, t), s3 = S3(s, t);
    switch (kind) {
        case 0:
            return true;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            const KindRule& r = kKindRules[kind];
            return (s1 > r.a && s3 > r.b) || (s1 > r.c && s2 > r.d);
        }
        case 6:
            return s1 > 79 && s3 > 79;
        case 7:
            return s1 > 84 && s2 > 79 && s.GetValue(222 + t) == 0;
        case 8: {
            const int p = kPartner[t];
            return s1 >= 90 && s3 >= 90 && CappedS1(s, p) >= 95 && S2(s, p) >= 90;
        }
        default:
            return false;
    }
}

int TrainingVariantFor(int kind, int s1, int s2, int s3) {
    if (kind == 0) return (s1 >= 10 && s3 >= 10) ? kVariantAsked : kVariantSetFirst;
    if (kind >= 6 && kind <= 8) return kVariantKept;
    if (kind < 1 || kind > 5) return kVariantSetFirst;
    const KindRule& r = kVariantRules[kind];
    if (s1 < r.c || s2 < r.d) return kVariantSetFirst;
    return (s1 >= r.a && s3 >= r.b) ? kVariantAsked : kVariantSetSecond;
}

STrainingOffer TrainingOfferFor(const CGameState& s) {
    STrainingOffer offer;
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < 9; ++k) {
            offer.kinds[t][k] = IsTrainingKindAvailable(s, t, k);
            // The question reads the stats as they stand (no cap).
            offer.variants[t][k] = TrainingVariantFor(k, S1(s, t), S2(s, t), S3(s, t));
        }
        offer.focus[t] = true;
    }
    // In the afternoon the morning's focus trainee cannot be picked again;
    // only a trainee's number names one.
    if (s.GetValue(221) == 1) {
        const int morning = s.GetValue(158);
        if (morning >= 0 && morning < 4) offer.focus[morning] = false;
    }
    return offer;
}
