/*
 * Checks the lookups by depth in a layered soil profile (layer number, self-weight stress,
 * modulus) and the factor by which stress under the centre of a rectangular base fades with depth.
 * Layers are stacked from depth 0 down in the order of the vector, so each lookup depends on the
 * thicknesses above it.
 */
#include <gtest/gtest.h>

#include "engine/soil_profile.h"

using namespace fundo;

namespace {

// Takes the thickness first, although it is the last member of WorkingLayer.
WorkingLayer Layer(double h, double gamma, double E = 1000) { return WorkingLayer{gamma, 20, 1, E, h}; }

}  // namespace

TEST(SoilProfile, LayersAndSelfWeight) {
    // Two layers 2.0 and 3.0 thick; the last one extends as the working copy does.
    const SoilProfile soil = {Layer(2.0, 1.8, 500), Layer(100000, 1.9, 900)};
    // Stress adds weight times thickness layer by layer: at 4.0 it is 2.0·1.8 + 2.0·1.9 = 7.4.
    EXPECT_DOUBLE_EQ(SelfWeightStress(soil, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(SelfWeightStress(soil, 1.0), 1.8);
    EXPECT_DOUBLE_EQ(SelfWeightStress(soil, 2.0), 3.6);
    EXPECT_DOUBLE_EQ(SelfWeightStress(soil, 4.0), 3.6 + 1.9 * 2.0);
    // Layer numbers start at 1, and a depth above the surface still gives layer 1.
    EXPECT_EQ(LayerAt(soil, 0.0), 1);
    EXPECT_EQ(LayerAt(soil, -1.0), 1);
    // A depth exactly on a boundary belongs to the upper layer here, but BearingLayerAt gives the
    // lower one, on which a base at that depth rests. ModulusAt sides with LayerAt.
    EXPECT_EQ(LayerAt(soil, 2.0), 1);
    EXPECT_EQ(LayerAt(soil, 2.0000001), 2);
    EXPECT_EQ(BearingLayerAt(soil, 2.0), 2);
    EXPECT_EQ(BearingLayerAt(soil, 1.99), 1);
    EXPECT_DOUBLE_EQ(ModulusAt(soil, 2.0), 500);
    EXPECT_DOUBLE_EQ(ModulusAt(soil, 2.1), 900);
    // Below the profile: the last layer.
    EXPECT_EQ(LayerAt(soil, 200000), 2);
    EXPECT_EQ(BearingLayerAt(soil, 100002), 2);
    EXPECT_DOUBLE_EQ(ModulusAt(soil, 200000), 900);

    const SoilProfile one = {Layer(100000, 1.7)};
    EXPECT_EQ(LayerAt(one, 50), 1);
    EXPECT_DOUBLE_EQ(SelfWeightStress(one, 2.5), 1.7 * 2.5);

    // Bearing layer of 1.5 and 3 thick layers: H = 1.5 rests on layer 2, 1.49 on layer 1.
    const SoilProfile two = {Layer(1.5, 1.8), Layer(100000, 1.9)};
    EXPECT_EQ(BearingLayerAt(two, 1.5), 2);
    EXPECT_EQ(BearingLayerAt(two, 1.49), 1);

    // With no layers, 0 stands for "no layer", and stress and modulus are zero too.
    const SoilProfile none;
    EXPECT_EQ(LayerAt(none, 1), 0);
    EXPECT_DOUBLE_EQ(SelfWeightStress(none, 1), 0.0);
    EXPECT_DOUBLE_EQ(ModulusAt(none, 1), 0.0);
}

TEST(SoilProfile, CentreInfluenceFactorMatchesThePublishedTable) {
    EXPECT_EQ(CentreInfluenceFactor(3, 7, 0.0), 1.0);
    EXPECT_NEAR(CentreInfluenceFactor(2, 2, 1), 0.7009, 1e-4);
    // Close to the surface the factor must run smoothly into the exact 1 expected at depth 0.
    EXPECT_NEAR(CentreInfluenceFactor(2, 2, 1e-9), 1.0, 1e-8);
    EXPECT_DOUBLE_EQ(CentreInfluenceFactor(2, 5, 1.3), CentreInfluenceFactor(5, 2, 1.3));
    // Centre-stress coefficient k0 by L/B and 2z/B (B = 2 here, so 2z/B = z).
    struct Row {
        double ratio, m, k0;
    } rows[] = {
        {1, 0.4, 0.960}, {1, 0.8, 0.800}, {1, 1.2, 0.606}, {1, 1.6, 0.449}, {1, 2.0, 0.336}, {1, 4.0, 0.108},
        {2, 0.4, 0.976}, {2, 0.8, 0.870}, {2, 1.2, 0.727}, {2, 1.6, 0.593}, {2, 2.0, 0.481}, {2, 4.0, 0.190},
    };
    // The table has three decimals, so up to 0.0005 of the tolerance is its own rounding.
    for (const auto& r : rows) {
        EXPECT_NEAR(CentreInfluenceFactor(2 * r.ratio, 2, r.m), r.k0, 0.0006) << r.ratio << " " << r.m;
    }
    // Depths grow by half each round, from 0.1 to about 43.8. The factor must fall strictly at
    // each of them without reaching zero.
    double previous = 1.0;
    for (double z = 0.1; z < 50; z *= 1.5) {
        const double k = CentreInfluenceFactor(2, 3, z);
        EXPECT_LT(k, previous);
        EXPECT_GT(k, 0.0);
        previous = k;
    }
}
