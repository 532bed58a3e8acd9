using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.Serialization;
using System.Text;

// The JSON form of a saved record, the common ground with the C++ side. Keys are the
// member names the serialiser stores, in its order, so the text shows what the stream holds.
public static class SaveJson
{
    public static string Of(object record)
    {
        var text = new StringBuilder();
        Write(text, record);
        return text.Append('\n').ToString();
    }

    private static void Write(StringBuilder text, object value)
    {
        if (value == null)
        {
            text.Append("null");
        }
        else if (value is bool)
        {
            text.Append((bool)value ? "true" : "false");
        }
        else if (value is int || value is Enum)
        {
            text.Append(Convert.ToInt32(value, CultureInfo.InvariantCulture).ToString(CultureInfo.InvariantCulture));
        }
        else if (value is DateTime)
        {
            var moment = (DateTime)value;
            text.Append("{\"ticks\": ").Append(moment.Ticks.ToString(CultureInfo.InvariantCulture))
                .Append(", \"kind\": ").Append(((int)moment.Kind).ToString(CultureInfo.InvariantCulture)).Append('}');
        }
        else if (value is byte[])
        {
            WriteBytes(text, (byte[])value);
        }
        else if (value is Stack<JSLvlData>)
        {
            // A stack enumerates newest first; the stream and the JSON list the bottom first.
            var bottomFirst = ((Stack<JSLvlData>)value).ToArray();
            Array.Reverse(bottomFirst);
            WriteItems(text, bottomFirst);
        }
        else if (value is IEnumerable)
        {
            WriteItems(text, (IEnumerable)value);
        }
        else
        {
            WriteMembers(text, value);
        }
    }

    private static void WriteBytes(StringBuilder text, byte[] bytes)
    {
        text.Append('[');
        for (int i = 0; i < bytes.Length; i++)
        {
            if (i > 0) text.Append(',');
            text.Append(bytes[i].ToString(CultureInfo.InvariantCulture));
        }
        text.Append(']');
    }

    private static void WriteItems(StringBuilder text, IEnumerable items)
    {
        text.Append('[');
        string separator = "";
        foreach (var item in items)
        {
            text.Append(separator);
            Write(text, item);
            separator = ", ";
        }
        text.Append(']');
    }

    private static void WriteMembers(StringBuilder text, object record)
    {
        var members = FormatterServices.GetSerializableMembers(record.GetType());
        var values = FormatterServices.GetObjectData(record, members);
        text.Append('{');
        for (int i = 0; i < members.Length; i++)
        {
            if (i > 0) text.Append(", ");
            text.Append('"').Append(members[i].Name).Append("\": ");
            Write(text, values[i]);
        }
        text.Append('}');
    }
}
