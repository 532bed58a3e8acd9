// Advert consent as the save file stores it: an enum object with one Int32 "value__".
public enum EnumAdsConsent
{
    Unknown = 0,
    Personalised = 1,
    NonPersonalised = 2,
}
