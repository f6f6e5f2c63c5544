Attribute VB_Name = "Shapes"
Sub Restyle(Optional ByVal slideIndex As Integer = 1)
    Dim shp As Shape
    With ActivePresentation.Slides(slideIndex)
        For Each shp In .Shapes
            Select Case shp.Type
                Case msoTextBox, 14 To 15, Is >= 20
                    shp.TextFrame.TextRange.Font.Size = _
                        shp.TextFrame.TextRange.Font.Size + 2
                Case Else
                    If TypeOf shp Is Shape And Not shp.Visible Then shp.Visible = True
            End Select
        Next
    End With
    Do While Len(s) < 3: s = s & "x": Loop
    While x < #1/2/2020#: x = x + 1: Wend
End Sub
