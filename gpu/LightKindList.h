// The kinds of light, one row each, in the order of their codes:
//
//   GLOWMETER_LIGHT_KIND(code, dialog's name, light view's label, the light's construction)
//
// The code is what a device slot stores in its Attribute (and the diagnostic datagram
// carries); the name is the settings dialog's attribute list entry; the label the light
// view's; the construction makes the kind's object (gpu/Light.h). gpu/LightKinds.h takes the
// codes and texts from here, gpu/MakeLight.cpp the constructions; each defines
// GLOWMETER_LIGHT_KIND before it includes this file, so there is no include guard.
// Adding a kind: docs/DESIGN.md, "How to add a light kind".
GLOWMETER_LIGHT_KIND(kAttributeLogo, "Video Card", "Logo", BoardLight(NV_GPU_IA_LOGO_BRIGHTNESS))
GLOWMETER_LIGHT_KIND(kAttributeSli, "SLI Cable", "SLI", BoardLight(NV_GPU_IA_SLI_BRIGHTNESS))
GLOWMETER_LIGHT_KIND(kAttributeZones, "Light Zones", "Zones", ZoneLights())
